// The whole platform API a program sees: include this one header.
#pragma once

#include "pmtypes.h"
#include "pmwin.h"
#include "pmgpi.h"
#include "pmshl.h"
#include "pmres.h"
#include "borctl.h"
