#include "support/banner.h"

namespace testing_support {

std::string rule_line() {
  return " " + std::string(42, '-');
}

std::vector<std::string> banner_lines() {
  return {"",
          "",
          rule_line(),
          "      Quorvane Ver 1.0a",
          "           Battery clock utility",
          "         (MC146818 Address E0h/E1h)",
          rule_line()};
}

}  // namespace testing_support
