// A static file server for the site on 127.0.0.1 and a free port (ZARP2_WEB_PORT picks one),
// with the headers a host should send (docs/web.md, "Hosting the site"): the build's hashed files
// kept for good, the rest checked at every load, compressed copies where the browser takes them. Tests may point it at another build
// (server.site) or make it hang (server.hanging).
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
// Names with a content hash (zarp2.0123456789ab.wasm) never change what they hold.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

function headersFor(file, compressed) {
  const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
                    'X-Content-Type-Options': 'nosniff' };
  if (compressed) headers['Content-Encoding'] = 'gzip';
  headers['Vary'] = 'Accept-Encoding';
  return headers;
}

function serveSite(root) {
  const server = http.createServer((request, response) => {
    if (server.hanging) return; // never answers
    const site = path.resolve(server.site);
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    const file = path.resolve(site, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    // Only files inside the site.
    if (file !== site && !file.startsWith(site + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const send = (data, compressed) => {
      response.writeHead(200, headersFor(file, compressed));
      response.end(data);
    };
    fs.readFile(file + '.gz', (zipError, zipped) => {
      if (gzip && !zipError) { send(zipped, true); return; }
      fs.readFile(file, (error, data) => {
        if (error) response.writeHead(404).end();
        else send(data, false);
      });
    });
  });
  server.site = root;
  server.hanging = false;
  return new Promise((resolve) => server.listen(Number(process.env.ZARP2_WEB_PORT || 0), '127.0.0.1', () => resolve(server)));
}

module.exports = { serveSite, headersFor };
