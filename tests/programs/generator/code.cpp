/*
 * Lays out text at two spaces a level; each open needs its close, or all later lines stay indented
 * one level too deep.
 */
#include "code.h"

namespace program_generator {

void line(Code& code, const std::string& text) {
  code.text.append(2 * code.depth, ' ');
  code.text += text;
  code.text += '\n';
}

void open(Code& code, const std::string& head) {
  line(code, head + " {");
  ++code.depth;
}

void close(Code& code, const std::string& tail) {
  --code.depth;
  line(code, tail);
}

void outdented_line(Code& code, const std::string& text) {
  --code.depth;
  line(code, text);
  ++code.depth;
}

}  // namespace program_generator
