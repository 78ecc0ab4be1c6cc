// The tool's standard output and error as bytes: LF line ends on every system.
#pragma once

void useBinaryOutputStreams();
