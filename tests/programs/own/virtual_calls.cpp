// Virtual calls: objects of three classes behind pointers to their base,
// each call through the vtable, and the same members called directly where
// the optimiser knows the class, their callers keeping only the low byte.
#include <stdint.h>

namespace {

volatile uint16_t inputs[] = {0x0102, 0xFEDC, 0x8000, 0x7FFF, 0x00FF, 0x5A5A};

struct Shape {
  virtual uint16_t measure(uint16_t scale) const = 0;
  virtual uint8_t kind() const { return 0x80; }
  uint16_t size;
};

struct Square : Shape {
  uint16_t measure(uint16_t scale) const override { return size * scale; }
  uint8_t kind() const override { return 0xC1; }
};

struct Strip : Shape {
  uint16_t measure(uint16_t scale) const override { return static_cast<uint8_t>(size + scale); }
};

struct Ring final : Shape {
  uint16_t measure(uint16_t scale) const override {
    return static_cast<uint16_t>(size >> 2) ^ static_cast<uint16_t>(scale << 1);
  }
  uint8_t kind() const override { return 0x7E; }
  uint16_t inner = 3;
};

Square square;
Strip strip;
Ring ring;

}  // namespace

extern "C" [[gnu::used]] uint32_t program_checksum() {
  Shape* const shapes[] = {&square, &strip, &ring};
  for (unsigned i = 0; i < 3; ++i) shapes[i]->size = inputs[i];
  uint32_t checksum = 0;
  for (unsigned i = 0; i < 6; ++i) {
    // Which object is called depends on the data, so the call stays virtual.
    const Shape& shape = *shapes[inputs[i] % 3];
    checksum = checksum * 33 + shape.measure(inputs[(i + 1) % 6]);
    checksum = checksum * 33 + shape.kind();
  }
  // Ring is final: these calls are direct, and only a byte of each is kept.
  const uint8_t low = static_cast<uint8_t>(ring.measure(inputs[4])) ^ ring.kind();
  return checksum * 33 + low + ring.inner;
}
