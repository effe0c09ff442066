// The writer of each form in the table (forms.cpp): each appends the 8086
// code of the instruction the Writer holds.
#pragma once

namespace msp430_to_8086 {

class Writer;

void write_mov(Writer& writer);
void write_add(Writer& writer);
void write_addc(Writer& writer);
void write_sub(Writer& writer);
void write_subc(Writer& writer);
void write_cmp(Writer& writer);
void write_bit(Writer& writer);
void write_and(Writer& writer);
void write_xor(Writer& writer);
void write_bic(Writer& writer);
void write_bis(Writer& writer);
void write_rra(Writer& writer);
void write_rrc(Writer& writer);
void write_swpb(Writer& writer);
void write_sxt(Writer& writer);
void write_push(Writer& writer);
void write_pop(Writer& writer);
void write_call(Writer& writer);
void write_branch(Writer& writer);
void write_return(Writer& writer);
void write_jump(Writer& writer);
void write_clrc(Writer& writer);
void write_setc(Writer& writer);
void write_nop(Writer& writer);

}  // namespace msp430_to_8086
