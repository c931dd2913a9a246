// The finder's answers for the web page, as JSON: what the page shows about a typed
// value, in words and colours, and the pointer steps that show bands on the tool. The
// page learns nothing of the colour code itself.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/band_tables.h"

// tolerancePercent 0 leaves the tolerance band as it is; 1, 2, 5 or 10 sets it.
//   {"ok":false,"message":"..."} for a refused value or tolerance, otherwise
//   {"ok":true,"value":"4.7 kΩ","tolerance":"± 5 %" or null,
//    "types":[{"type":"CR","exact":true,"lines":[...],"shown":[{"place":"exact",
//      "nearest":true,"value":"4.7 kΩ","items":[5,8,3,0,3],
//      "bands":[{"band":1,"name":"yellow","colour":"#fcd11c","meaning":"4"},...]}]},
//      {"type":"MFR",...}],
//    "series":{"holding":["E6",...],"nearest":[{"series":"E24","value":"4.7 kΩ",
//      "error":0},{"series":"E96",...}],"lines":[...]}}
// A type that cannot show the value exactly has "place" "below" and "above" in "shown",
// one of them missing at the ends of its range, and "nearest" true on the nearer.
[[nodiscard]] std::string finderAnswerJson(std::string_view typed, int tolerancePercent);

// The pointer steps as [[x,y,buttons],...] for a type (0 CR, 1 MFR) and the menu items of
// bands 1 to 5, as "items" gives them; [] for a type or item the tool does not have.
[[nodiscard]] std::string pointerStepsJson(int type, const std::array<int, BandCount>& items);
