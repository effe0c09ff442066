// The program's entry: it reads the volatile inputs, calls every callee that
// no function called, folds every global into the checksum and returns it.
#include "functions.h"
#include "items.h"
#include "statements.h"

namespace program_generator {

void write_entry(Program& program, Code& out) {
  Body body = open_body(program, Signature{}, 1u << 30, 1);
  for (const Value& input : program.inputs) {
    const std::string name = new_name(program, "v");
    line(body.code, std::string(type_name(input.type)) + " " + name + " = " + input.name + ";");
    body.values.push_back(Value{name, "", input.type, 0, 0, true, true});
  }
  for (Callee& callee : program.callees)
    if (!callee.called) write_call(body, callee);
  for (const Value& global : program.globals) {
    if (global.length == 0) {
      fold_statement(body, global.name);
      continue;
    }
    const std::string counter = new_name(program, "i");
    open(body.code, "for (uint8_t " + counter + " = 0; " + counter + " < " +
                        std::to_string(global.length) + "; ++" + counter + ")");
    fold_statement(body, global.name + "[" + counter + "]" + global.field);
    close(body.code);
  }
  end_scope(body, ScopeMark{0, 0});
  line(body.code, "return checksum;");
  // The route's optimiser keeps only what is marked used.
  emit_function(out, "extern \"C\" [[gnu::used]] uint32_t program_checksum(void)", body);
}

}  // namespace program_generator
