// The lines the program opens every report run with.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The rule above and below the banner and after each report: a blank and 42
// dashes.
std::string rule_line();

// Two empty lines, the rule, the program's name and version, what it is, the
// chip and its ports, and the rule again.
std::vector<std::string> banner_lines();

}  // namespace testing_support
