#pragma once
// What the windows take from the workstation beside the data source: the
// program folder (where the program, the manual, the exports and the PDFs
// are, and the folder a backup copies), the folder of the workstation's own
// cache, the clock and the system account the program runs under.
#include "core/files/Environment.h"
