// Classes with virtual methods: a base, classes derived from it or from
// each other that override some of its methods (calling the version they
// override, a direct call of a function that the vtables reach too), an
// object of each in static storage, constant-initialised by a constexpr
// constructor, and a table of pointers to the objects.
#include <algorithm>

#include "functions.h"
#include "items.h"

namespace program_generator {
namespace {

struct ClassPlan {
  std::string name;
  const ClassPlan* base = nullptr;
  std::vector<IntType> fields;      // the inherited first, named f0, f1, ...
  std::vector<unsigned> costs;      // of the version of each method it runs
  std::vector<std::string> owners;  // the class whose version of each method it runs
};

// The method's cost.
unsigned write_method(Program& program, const ClassPlan& plan, unsigned method,
                      const Signature& signature, unsigned budget) {
  Body body = open_body(program, signature, budget, 2);
  for (unsigned field = 0; field < plan.fields.size(); ++field)
    body.values.push_back(Value{"f" + std::to_string(field), "", plan.fields[field], 0, 0, true});
  const std::string name = "m" + std::to_string(method);
  if (plan.base != nullptr) {
    Callee overridden;
    overridden.name = plan.base->owners[method] + "::" + name;
    overridden.signature = signature;
    overridden.cost = plan.base->costs[method];
    overridden.kind = Kind::virtual_calls;
    body.own_callees.push_back(overridden);
  }
  const unsigned cost = write_straight_body(body, between(program.random, 2, 8));
  const std::string head = std::string(plan.base == nullptr ? "virtual " : "") +
                           result_type(program, signature) + " " + name + "(" +
                           parameter_list(program, signature) + ")" +
                           (plan.base == nullptr ? "" : " override");
  emit_function(program.code, head, body);
  return cost;
}

// "constexpr Shape4(uint16_t a0, int8_t a1) : Shape3(a0), f1(a1) {}"
std::string constructor(const ClassPlan& plan) {
  std::string parameters;
  std::string initialisers;
  const std::size_t inherited = plan.base == nullptr ? 0 : plan.base->fields.size();
  std::string base_arguments;
  for (std::size_t field = 0; field < plan.fields.size(); ++field) {
    const std::string argument = "a" + std::to_string(field);
    parameters +=
        (field > 0 ? ", " : "") + std::string(type_name(plan.fields[field])) + " " + argument;
    if (field < inherited) {
      base_arguments += (field > 0 ? ", " : "") + argument;
    } else {
      initialisers += (initialisers.empty() ? "" : ", ") + std::string("f") +
                      std::to_string(field) + "(" + argument + ")";
    }
  }
  if (plan.base != nullptr)
    initialisers = plan.base->name + "(" + base_arguments + ")" +
                   (initialisers.empty() ? "" : ", " + initialisers);
  return "constexpr " + plan.name + "(" + parameters + ") : " + initialisers + " {}";
}

void write_class(Program& program, ClassPlan& plan, const std::vector<Signature>& methods,
                 unsigned budget) {
  Random& random = program.random;
  open(program.code, "struct " + plan.name + (plan.base ? " : " + plan.base->name : ""));
  for (unsigned own = between(random, plan.base ? 0 : 1, 2); own > 0; --own) {
    const IntType type = pick(random, program.types);
    line(program.code,
         std::string(type_name(type)) + " f" + std::to_string(plan.fields.size()) + ";");
    plan.fields.push_back(type);
  }
  line(program.code, constructor(plan));
  const unsigned overridden = below(random, static_cast<unsigned>(methods.size()));
  for (unsigned method = 0; method < methods.size(); ++method) {
    if (plan.base != nullptr && method != overridden && chance(random, 50)) {
      plan.costs.push_back(plan.base->costs[method]);
      plan.owners.push_back(plan.base->owners[method]);
      continue;
    }
    plan.costs.push_back(write_method(program, plan, method, methods[method], budget));
    plan.owners.push_back(plan.name);
  }
  close(program.code, "};");
}

}  // namespace

void write_classes(Program& program, unsigned budget) {
  Random& random = program.random;
  std::vector<Signature> methods;
  for (unsigned count = between(random, 1, 3); count > 0; --count)
    methods.push_back(random_signature(program, 3, true));
  std::deque<ClassPlan> plans;  // a deque: each derived class points to its base
  const unsigned classes = between(random, 2, 4);
  for (unsigned index = 0; index < classes; ++index) {
    ClassPlan plan;
    plan.name = new_name(program, "Shape");
    if (index > 0) {
      plan.base = &plans[below(random, index)];
      plan.fields = plan.base->fields;
    }
    plans.push_back(plan);
    write_class(program, plans.back(), methods, budget / (classes * methods.size()));
  }

  std::string addresses;
  std::vector<std::string> objects;
  for (const ClassPlan& plan : plans) {
    const std::string object = new_name(program, "obj");
    objects.push_back(object);
    std::string values;
    for (std::size_t field = 0; field < plan.fields.size(); ++field) {
      const IntType type = plan.fields[field];
      values += (field > 0 ? ", " : "") + literal(type, interesting_bits(random, type));
      program.globals.push_back(Value{object + ".f" + std::to_string(field), "", type});
    }
    line(program.code, "static " + plan.name + " " + object + "{" + values + "};");
    addresses += (addresses.empty() ? "&" : ", &") + object;
  }
  const std::string table = new_name(program, "shapes");
  line(program.code, "static " + plans.front().name + "* const " + table + "[" +
                         std::to_string(classes) + "] = {" + addresses + "};");

  for (unsigned method = 0; method < methods.size(); ++method) {
    unsigned cost = 0;
    for (const ClassPlan& plan : plans) cost = std::max(cost, plan.costs[method]);
    Callee& through_table =
        add_callee(program, CallForm::objects, table, methods[method], cost, Kind::virtual_calls);
    through_table.method = "m" + std::to_string(method);
    through_table.length = classes;
  }
  // A method called on an object whose class the compiler sees: a direct
  // call of a version that the table reaches too.
  const unsigned object = below(random, classes);
  const unsigned method = below(random, static_cast<unsigned>(methods.size()));
  add_callee(program, CallForm::plain, objects[object] + ".m" + std::to_string(method),
             methods[method], plans[object].costs[method], Kind::virtual_calls);
}

}  // namespace program_generator
