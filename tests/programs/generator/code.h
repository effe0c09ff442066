// Generated source, written a line at a time and indented by its nesting.
#pragma once

#include <string>

namespace program_generator {

struct Code {
  std::string text;
  int depth = 0;
};

void line(Code& code, const std::string& text);
// "head {", and what follows one level deeper.
void open(Code& code, const std::string& head);
// One level out, then `tail` ("}", "};", "} while (...);").
void close(Code& code, const std::string& tail = "}");
// A line one level out, as "} else {" or a label is written.
void outdented_line(Code& code, const std::string& text);

}  // namespace program_generator
