// The DOS clock texts as a reader from the rules alone: what set_date_text
// and set_time_text must leave on the DOS clock for a text, or nothing when
// the text is refused (by the reading or by DOS).
#pragma once

#include <optional>
#include <string>

#include "sim/machine.h"

namespace model {

// The fields as the reading takes them, before DOS judges them; nothing when
// the reading refuses the text, which then never reaches DOS.
std::optional<sim::Date> date_read(const std::string& text);
std::optional<sim::Time> time_read(const std::string& text);  // hundredths 0

std::optional<sim::Date> date_dos_takes(const std::string& text);
std::optional<sim::Time> time_dos_takes(const std::string& text);

// 'MM-DD-YYYY' and 'HH:MM:SS' (to the nearest second, the date untouched).
std::string date_text(const sim::Date& date);
std::string time_text(const sim::Time& time);

}  // namespace model
