// What the generator knows of the program it is writing: the values, types
// and functions that the code written so far declares, which later code may
// use; and of the function it is in the middle of (Body).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "code.h"
#include "int_types.h"
#include "kinds.h"
#include "random.h"

namespace program_generator {

// A value the code can read, and write where `writable`: a variable, a
// field, or the elements of an array, one of which is indexed where the code
// reads or writes it.
struct Value {
  std::string name;   // "g3", "p1->f0", "obj6.f2"; an array's name
  std::string field;  // in an array of structures, the field after the index (".f1")
  IntType type;
  unsigned length = 0;  // an array's elements; 0 for one value
  unsigned bound = 0;   // a loop counter's values stay below it; 0 for others
  bool writable = true;
  bool unread = false;  // a local or a parameter that nothing has read yet
};

struct StructType {
  std::string name;
  std::vector<IntType> fields;  // named f0, f1, ...
};

// A structure the code can copy, pass and take the address of.
struct StructValue {
  std::string name;      // "s2", "t5"; a pointer parameter's or an array's name
  unsigned type;         // in Program::struct_types
  unsigned length = 0;   // an array of structures: its elements
  bool pointer = false;  // a parameter that points to the structure
  bool writable = true;
  bool unread = false;
};

enum class ParamKind { integer, structure, structure_pointer, array_pointer, function };

struct Param {
  ParamKind kind = ParamKind::integer;
  IntType type = IntType::u16;  // an integer's type, an array's elements'
  unsigned index = 0;           // a structure's type; a function's group
  unsigned length = 0;          // an array: the elements the callee may index
  unsigned limit = 0;           // an integer the callee counts down: arguments stay below it
  // A count that arguments compute, never a literal: with one the optimiser
  // could run the callee's states itself and leave no jump through its table.
  bool computed = false;
};

enum class ResultKind { none, integer, structure };

struct Signature {
  ResultKind result = ResultKind::none;
  IntType type = IntType::u16;  // an integer result's
  unsigned structure = 0;       // a structure result's type
  std::vector<Param> params;
};

// How a call names what it calls.
enum class CallForm {
  plain,    // name(arguments): a function, a pointer to one, obj.method, Base::method
  table,    // name[index](arguments): a table of function pointers
  objects,  // name[index]->method(arguments): a table of objects with virtual methods
};

struct Callee {
  CallForm form = CallForm::plain;
  std::string name;
  std::string method;   // objects: the method called
  unsigned length = 0;  // table, objects: the entries an index picks from
  Signature signature;
  std::vector<IntType> variadic;  // the types of the arguments after `...`, in order
  unsigned cost = 0;              // the units a call runs, what it calls included
  Kind kind = Kind::calls;        // the kind of code that calls it shows
  bool called = false;
};

// Functions of one signature, which pointers of one type may hold.
struct Group {
  std::string pointer_type;  // the alias of the pointer type, "Op2"
  Signature signature;
  std::vector<std::string> members;
  unsigned cost = 0;  // the dearest member's
};

// A function pointer in data that the code may store into: a hook, or a
// table that is not const.
struct Slot {
  std::string name;
  unsigned group;
  unsigned length = 0;  // a table's entries; 0 for one pointer
};

struct Program {
  Random random;
  KindSet kinds{};
  std::vector<IntType> types{};  // what its values may be, by the kinds
  std::vector<StructType> struct_types{};
  std::vector<Value> globals{};
  std::vector<StructValue> global_structs{};
  // Volatile globals that only the entry reads, one a statement, so that no
  // call has arguments the optimiser knows and folds the program away.
  std::vector<Value> inputs{};
  std::deque<Callee> callees{};  // in a deque: bodies keep pointers to them
  std::vector<Group> groups{};
  std::vector<Slot> slots{};
  Code code{};  // what is written after the prelude
  unsigned names = 0;
};

// The function being written: what it may read, write and call, what its
// returns give, and the units of work it may still spend.
struct Body {
  Program& program;
  Code code{};
  std::vector<Value> values{};  // parameters and locals in scope
  std::vector<StructValue> structs{};
  std::deque<Callee> own_callees{};  // function pointer parameters, a base's methods
  Signature signature{};
  unsigned budget = 0;
  unsigned multiplier = 1;    // how often the statement written runs per call
  unsigned depth = 0;         // blocks open inside the function's own
  bool may_break = false;     // in a loop or a switch
  bool may_continue = false;  // in a loop whose count moves before its test
  bool may_return = true;     // false where a return would skip __builtin_va_end
  bool in_subscript = false;  // an index is being written: it reads no array
  std::vector<Kind> owed{};   // statements it must hold: a switch, a loop
};

// A new name, unique in the program: stem + a number.
std::string new_name(Program& program, const std::string& stem);
// A callee added to the program, which later code may call.
Callee& add_callee(Program& program, CallForm form, const std::string& name,
                   const Signature& signature, unsigned cost, Kind kind);

}  // namespace program_generator
