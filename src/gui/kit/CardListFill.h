#pragma once
// A list window's model on its own, for timing what showing a list costs.
#include "core/lists/ListRules.h"

// Fills the model of a list window with the lines, as a list window shows
// them, and returns how many lines it holds. The model is gone on return,
// and a long list's memory given back as when a list window closes.
int FillCardListModel(QList<ListLine> lines);
