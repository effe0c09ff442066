// Where a function's stack stands at each of its instructions, and the
// callee-saved registers that can live in the words their own prologue
// pushes. A register saved there is the function's alone from then on: the
// caller's value stays wherever the caller keeps it, so the word is the
// register, the save needs no value and the restore only drops it. A stack
// word is addressed from BP in one byte of offset, where a memory word
// takes two; and pushing or dropping a register costs one byte, where a
// memory word's push or pop costs four.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "picture/module.h"

namespace msp430_to_8086 {

constexpr int kNoSlot = -1;
constexpr int kUnknownDepth = -1;

struct StackFrame {
  // For r0-r10: the depth (bytes below SP at the entry) of the word that
  // holds the register, or kNoSlot.
  std::array<int, 11> slot = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // For each statement of the function (by its index less the function's
  // begin): the depth of SP before it, or kUnknownDepth where the code does
  // not show it.
  std::vector<int> depth;
  // The statements that push or pop a slot's register as its save and
  // restore.
  std::vector<bool> save_or_restore;
  // The labels that only the function's own jumps and code falling in
  // reach, by the graph, with the depth there, where the depths are known:
  // where BP may be taken to hold SP.
  std::map<std::string, int> jump_targets;
  // Where the slots are gathered below the saves that stay pushes, so that
  // the frame's own SUB and ADD make and drop them all (or one SUB, ADD or
  // push and pop per pair of words where the function has no frame): the
  // slots' saves and restores are dropped, and these statements make or
  // drop the bytes given, in their own step of SP where they are SUB or ADD
  // of SP, or else before them. Empty where the slots stay where the
  // prologue pushes them.
  std::vector<int> slots_made;
  std::vector<int> slots_dropped;
};

// The frame of `function`; `candidates` are the registers that may take
// slots; `flags_read_after` the flags that later instructions read after
// each statement of the module.
StackFrame stack_frame(const Module& module, const Function& function,
                       const std::vector<int>& candidates,
                       const std::vector<unsigned>& flags_read_after);

}  // namespace msp430_to_8086
