#pragma once
// The windows of Varcanto and what outside tools call on them (a
// QApplication must exist): start-up and the screen flow, the user manual
// and the pictures of the windows, a list window's model for the benchmarks.
#include "varcanto_core.h"

#include "gui/Startup.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/CardListFill.h"
#include "gui/fleet/VehicleSheetReport.h"
#include "gui/manual/Manual.h"
