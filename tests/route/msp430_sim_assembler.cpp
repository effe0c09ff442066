// llvm-mc assembles the source into an ELF object at address 0, leaving a
// relocation at every reference to a label whose address a linker would
// fix (all absolute ones, and PC-relative ones to global labels). With all
// the code in .text, loading that section at a fixed address and applying
// its relocations as lld's MSP430 target does stands in for the linker.
#include <elf.h>

#include <cstring>
#include <stdexcept>

#include "msp430_sim.h"
#include "msp430_sim_scratch.h"

namespace route {

namespace {

// The MSP430 ELF relocation types llvm-mc emits for MSP430 code and data.
constexpr unsigned kReloc32 = 1;
constexpr unsigned kReloc10Pcrel = 2;
constexpr unsigned kReloc16 = 3;
constexpr unsigned kReloc16Pcrel = 4;
constexpr unsigned kReloc16Byte = 5;
constexpr unsigned kReloc16PcrelByte = 6;
constexpr unsigned kReloc8 = 9;

using Bytes = std::vector<std::uint8_t>;

template <typename Record>
Record record_at(const Bytes& object, std::size_t offset) {
  if (offset > object.size() || object.size() - offset < sizeof(Record))
    throw std::runtime_error("object file cut short at offset " + std::to_string(offset));
  Record record;
  std::memcpy(&record, object.data() + offset, sizeof(Record));
  return record;
}

std::string string_at(const Bytes& object, const Elf32_Shdr& strings, std::uint32_t offset) {
  if (offset >= strings.sh_size) throw std::runtime_error("object file string out of range");
  std::string text;
  for (std::size_t at = strings.sh_offset + offset; at < object.size() && object[at] != 0; ++at)
    text.push_back(static_cast<char>(object[at]));
  return text;
}

struct ObjectFile {
  Bytes bytes;
  std::vector<Elf32_Shdr> sections;
  std::vector<std::string> section_names;
};

ObjectFile parse_object(Bytes bytes) {
  const auto header = record_at<Elf32_Ehdr>(bytes, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS32 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_machine != EM_MSP430)
    throw std::runtime_error("llvm-mc did not write a 32-bit little-endian MSP430 object");
  ObjectFile object{std::move(bytes), {}, {}};
  for (unsigned i = 0; i < header.e_shnum; ++i)
    object.sections.push_back(
        record_at<Elf32_Shdr>(object.bytes, header.e_shoff + i * sizeof(Elf32_Shdr)));
  const Elf32_Shdr names = object.sections.at(header.e_shstrndx);
  for (const Elf32_Shdr& section : object.sections)
    object.section_names.push_back(string_at(object.bytes, names, section.sh_name));
  return object;
}

unsigned text_section(const ObjectFile& object) {
  unsigned text = 0;
  for (unsigned i = 0; i < object.sections.size(); ++i) {
    const Elf32_Shdr& section = object.sections[i];
    if (object.section_names[i] == ".text") {
      text = i;
    } else if ((section.sh_flags & SHF_ALLOC) != 0 && section.sh_size != 0) {
      throw std::runtime_error("section " + object.section_names[i] +
                               " holds bytes: keep the code and its data in .text");
    }
  }
  if (text == 0) throw std::runtime_error("the object has no .text section");
  return text;
}

struct Symbol {
  std::string name;
  Elf32_Sym entry;
};

std::vector<Symbol> symbols_of(const ObjectFile& object) {
  std::vector<Symbol> symbols;
  for (const Elf32_Shdr& section : object.sections) {
    if (section.sh_type != SHT_SYMTAB) continue;
    const Elf32_Shdr& names = object.sections.at(section.sh_link);
    for (std::uint32_t at = 0; at + sizeof(Elf32_Sym) <= section.sh_size; at += sizeof(Elf32_Sym)) {
      const auto entry = record_at<Elf32_Sym>(object.bytes, section.sh_offset + at);
      std::string name = string_at(object.bytes, names, entry.st_name);
      // A section's own symbol has no name; messages name the section.
      if (name.empty() && entry.st_shndx < object.sections.size())
        name = object.section_names[entry.st_shndx];
      symbols.push_back({name, entry});
    }
  }
  return symbols;
}

std::uint32_t symbol_address(const Symbol& symbol, unsigned text, std::uint16_t load_address) {
  if (symbol.entry.st_shndx == SHN_ABS) return symbol.entry.st_value;
  if (symbol.entry.st_shndx == text) return load_address + symbol.entry.st_value;
  if (symbol.entry.st_shndx == SHN_UNDEF)
    throw std::runtime_error("undefined symbol " + symbol.name);
  throw std::runtime_error("symbol " + symbol.name + " lies outside .text");
}

bool fits(std::int64_t value, int bits) {
  return value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << bits);
}

void put16(Bytes& image, std::uint32_t at, std::uint32_t value) {
  image.at(at) = static_cast<std::uint8_t>(value);
  image.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// value is the symbol's address plus the addend, less the field's own
// address for the PC-relative types.
void apply_relocation(Bytes& image, std::uint32_t at, unsigned type, std::int64_t value,
                      const std::string& symbol) {
  const auto out_of_range = [&] {
    return std::runtime_error("relocation to " + symbol + " at offset " + std::to_string(at) +
                              " out of range");
  };
  switch (type) {
    case kReloc8:
      if (!fits(value, 8)) throw out_of_range();
      image.at(at) = static_cast<std::uint8_t>(value);
      return;
    case kReloc16:
    case kReloc16Byte:
    case kReloc16Pcrel:
    case kReloc16PcrelByte:
      if (!fits(value, 16)) throw out_of_range();
      put16(image, at, static_cast<std::uint32_t>(value));
      return;
    case kReloc32:
      put16(image, at, static_cast<std::uint32_t>(value));
      put16(image, at + 2, static_cast<std::uint32_t>(value >> 16));
      return;
    case kReloc10Pcrel: {
      // A jump counts words from the word after it.
      const std::int64_t words = value / 2 - 1;
      if (value % 2 != 0 || words < -512 || words > 511) throw out_of_range();
      const std::uint32_t opcode = image.at(at) | image.at(at + 1) << 8;
      put16(image, at, (opcode & 0xFC00) | (static_cast<std::uint32_t>(words) & 0x3FF));
      return;
    }
    default:
      throw std::runtime_error("relocation type " + std::to_string(type) + " to " + symbol +
                               " is not one the loader applies");
  }
}

bool pc_relative(unsigned type) {
  return type == kReloc10Pcrel || type == kReloc16Pcrel || type == kReloc16PcrelByte;
}

void relocate(const ObjectFile& object, unsigned text, const std::vector<Symbol>& symbols,
              std::uint16_t load_address, Bytes& image) {
  for (const Elf32_Shdr& section : object.sections) {
    if (section.sh_type == SHT_REL)
      throw std::runtime_error("relocations without addends (SHT_REL) are not applied");
    if (section.sh_type != SHT_RELA || section.sh_info != text) continue;
    for (std::uint32_t at = 0; at + sizeof(Elf32_Rela) <= section.sh_size;
         at += sizeof(Elf32_Rela)) {
      const auto rela = record_at<Elf32_Rela>(object.bytes, section.sh_offset + at);
      const Symbol& symbol = symbols.at(ELF32_R_SYM(rela.r_info));
      const unsigned type = ELF32_R_TYPE(rela.r_info);
      std::int64_t value = std::int64_t{symbol_address(symbol, text, load_address)} + rela.r_addend;
      if (pc_relative(type)) value -= load_address + rela.r_offset;
      apply_relocation(image, rela.r_offset, type, value, symbol.name);
    }
  }
}

Bytes read_bytes(const std::filesystem::path& path) {
  const std::string text = read_text_file(path);
  return Bytes(text.begin(), text.end());
}

}  // namespace

std::uint16_t Msp430Program::symbol(const std::string& name) const {
  const auto found = symbols.find(name);
  if (found == symbols.end()) throw std::out_of_range("no label " + name + " in the program");
  return found->second;
}

Msp430Program assemble_msp430(const std::string& source, std::uint16_t load_address) {
  ScratchDirectory scratch;
  write_text_file(scratch.file("source.s"), source);
  const std::string command =
      shell_quoted(LLVM_MC_EXECUTABLE) + " -triple=msp430 -filetype=obj -o " +
      shell_quoted(scratch.file("source.o")) + " " + shell_quoted(scratch.file("source.s")) +
      " 2> " + shell_quoted(scratch.file("messages"));
  if (!run_shell(command))
    throw std::runtime_error("llvm-mc refused the source:\n" +
                             read_text_file(scratch.file("messages")));

  const ObjectFile object = parse_object(read_bytes(scratch.file("source.o")));
  const unsigned text = text_section(object);
  const Elf32_Shdr& section = object.sections[text];
  if (std::uint32_t{load_address} + section.sh_size > 0x10000)
    throw std::runtime_error("the code does not fit above its load address");
  Msp430Program program;
  program.load_address = load_address;
  if (section.sh_offset + section.sh_size > object.bytes.size())
    throw std::runtime_error("object file cut short in .text");
  const auto first = object.bytes.begin() + section.sh_offset;
  program.image.assign(first, first + section.sh_size);

  const std::vector<Symbol> symbols = symbols_of(object);
  relocate(object, text, symbols, load_address, program.image);
  for (const Symbol& symbol : symbols) {
    const unsigned kind = ELF32_ST_TYPE(symbol.entry.st_info);
    if (symbol.entry.st_shndx == text &&
        (kind == STT_NOTYPE || kind == STT_FUNC || kind == STT_OBJECT))
      program.symbols[symbol.name] =
          static_cast<std::uint16_t>(load_address + symbol.entry.st_value);
  }
  return program;
}

}  // namespace route
