// One picture of the module, built once from its statements, which every
// analysis and the translation read: the symbol table (each function, code
// label, data object and alias, with every reference to it) and each
// function's control-flow graph, with every edge, also those that no jump
// spells (a jump table's or a computed goto's targets, a label whose
// address is taken, the entry, code that falls into a label).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "read/sections.h"
#include "read/source.h"

namespace msp430_to_8086 {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

enum class SymbolKind {
  kFunction,   // an entry label in the code
  kCodeLabel,  // a local label in the code, in a function
  kData,       // a label in a data section, or .comm/.lcomm
  kAlias,      // .set name, expression
  kExternal,   // named but not defined here: a helper, a symbol of the assembly
};

enum class ReferenceKind {
  kCall,        // call #f
  kBranch,      // br #f: a tail call, or a jump to a label of the same function
  kJump,        // a jump's target
  kAddress,     // any other operand: the address is taken
  kDataWord,    // .byte/.short/.long/.quad f, in any section
  kAlias,       // .set g, f
  kVisibility,  // .globl f, .weak f: reachable from outside the module
};

struct Reference {
  std::size_t statement;
  ReferenceKind kind;
};

struct Symbol {
  std::string name;  // LLVM's
  std::string nasm;  // NASM's
  SymbolKind kind = SymbolKind::kExternal;
  std::size_t definition = kNone;  // the defining statement
  std::size_t function = kNone;    // a code label's function
  std::vector<Reference> references;
};

struct Block {
  std::size_t begin;  // statements [begin, end) of the module
  std::size_t end;
  std::vector<std::size_t> successors;  // blocks of the same function
  std::vector<std::size_t> predecessors;
  // Control comes in from where the graph does not show: the function's
  // callers at its entry, or anything that holds a label's address.
  bool entered_from_outside = false;
  // Control goes where the graph does not show: a return, a branch or
  // jump out of the function, an indirect branch, code that runs off the
  // function's end.
  bool leaves = false;
  // The label the block starts at, or empty.
  std::string label;
};

struct Function {
  std::string name;
  std::size_t begin;                  // its entry label
  std::size_t end;                    // the next function's entry or a section switch
  std::vector<Block> blocks;          // in order, the entry's first
  std::vector<std::size_t> block_of;  // for statements [begin, end)
  // Called or reached otherwise than by direct calls of this module: its
  // callers, and what they use of its results, are not all known.
  bool escapes = false;
};

struct Module {
  std::vector<Statement> statements;
  std::vector<Section> sections;          // for each statement
  std::map<std::string, Symbol> symbols;  // by LLVM name
  std::vector<Function> functions;        // the code's, in order
  std::vector<std::size_t> function_of;   // for each statement, or kNone
};

// Refuses an instruction outside every function.
Module build_module(std::vector<Statement> statements);

// The module's entry points, the functions that code outside it calls (the
// hand-written assembly's): their callers, and what those use of their
// results, are not all known.
void mark_entry_points(Module& module, const std::vector<std::string>& names);

const Symbol* find_symbol(const Module& module, const std::string& name);

// The function a call, branch or address names, or nullptr.
const Function* function_named(const Module& module, const std::string& name);

// A code label's address is held somewhere (data, an operand): it may be
// reached by an indirect jump.
bool address_taken(const Symbol& symbol);

}  // namespace msp430_to_8086
