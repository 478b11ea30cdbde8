#include "jni/utf_conversion.h"

namespace KVR {

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool isSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

void appendUtf16(std::vector<uint16_t>& out, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<uint16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  out.push_back(static_cast<uint16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// What a lead byte starts: the sequence length, the payload bits it carries and the allowed range of
// the second byte (which excludes overlong forms and values above U+10FFFF). Length 0: not a lead byte.
struct LeadByte {
  size_t length;
  uint32_t bits;
  uint8_t secondLow;
  uint8_t secondHigh;
};

LeadByte leadByte(uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu, 0x80, 0xBF};
  // E0 needs A0 or more against overlong forms; ED keeps 80..BF so that surrogate halves decode.
  if (byte == 0xE0) return {3, byte & 0x0Fu, 0xA0, 0xBF};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, byte & 0x0Fu, 0x80, 0xBF};
  if (byte == 0xF0) return {4, byte & 0x07u, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, byte & 0x07u, 0x80, 0xBF};
  if (byte == 0xF4) return {4, byte & 0x07u, 0x80, 0x8F};
  return {0, 0, 0, 0};
}

}  // namespace

std::string utf16ToUtf8(const uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count;) {
    uint32_t unit = units[i++];
    uint32_t codePoint = unit;
    if (isHighSurrogate(unit) && i < count && isLowSurrogate(units[i])) {
      codePoint = 0x10000 + ((unit - 0xD800) << 10) + (units[i++] - 0xDC00u);
    } else if (isSurrogate(unit)) {
      codePoint = kReplacementCharacter;
    }
    appendUtf8(out, codePoint);
  }
  return out;
}

std::vector<uint16_t> utf8ToUtf16(const char* bytes, size_t count) {
  const auto* in = reinterpret_cast<const uint8_t*>(bytes);
  std::vector<uint16_t> out;
  out.reserve(count);
  for (size_t i = 0; i < count;) {
    if (in[i] < 0x80) {
      out.push_back(in[i++]);
      continue;
    }
    LeadByte lead = leadByte(in[i]);
    if (lead.length == 0) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    uint32_t codePoint = lead.bits;
    size_t taken = 1;
    for (; taken < lead.length && i + taken < count; ++taken) {
      uint8_t byte = in[i + taken];
      uint8_t low = taken == 1 ? lead.secondLow : 0x80;
      uint8_t high = taken == 1 ? lead.secondHigh : 0xBF;
      if (byte < low || byte > high) break;
      codePoint = (codePoint << 6) | (byte & 0x3Fu);
    }
    i += taken;
    appendUtf16(out, taken == lead.length ? codePoint : kReplacementCharacter);
  }
  return out;
}

}  // namespace KVR
