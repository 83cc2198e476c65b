// The plug-in-wide options that belong to no spray: engine pace, redraw rate, mat, history size.
#pragma once

#include "services/FieldTable.h"

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

enum {
  ViewMatCheck = 0,
  ViewMatBlack = 1,
  ViewMatWhite = 2,
};

struct OPTIONS {
  int32_t TurnInterval;       // least milliseconds between two engine turns
  int32_t DisplayingInterval; // the view redraws the picture every this many turns
  int32_t ViewMat;            // ViewMatCheck, ViewMatBlack or ViewMatWhite
  int32_t HistoryMax;         // most undo entries kept
};

// The options, one row each in exchange order: OptionFields[OptionHistoryMax] is the row of
// HistoryMax.
enum OptionValue : int32_t {
#define OPTION_FIELD(row, table_row) Option##row,
#include "services/OptionFields.inc"
#undef OPTION_FIELD
  OptionValueCount
};

#define OPTION(field) offsetof(OPTIONS, field)
inline constexpr FIELD OptionFields[OptionValueCount] = {
#define OPTION_FIELD(row, table_row) table_row,
#include "services/OptionFields.inc"
#undef OPTION_FIELD
};
#undef OPTION

// 40 ms, every turn, check pattern, 100 entries.
OPTIONS DefaultOptions();

// Loads or saves the options in the root section; loading raises values below their bounds.
void ExchangeOptionSettings(Registry &store, OPTIONS &options);

} // namespace app
