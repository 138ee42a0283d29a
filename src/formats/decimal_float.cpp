#include "formats/decimal_float.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rollwisp {

bool parseDecimalFloatWithStrtof(std::string_view text, float& value) {
  // strtof also reads a leading plus, white space and hexadecimal; from_chars reads none.
  if (text.empty() || text.front() == '+' || text.front() <= ' ' ||
      text.find_first_of("xX") != std::string_view::npos) {
    return false;
  }
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtof(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size()) {
    return false;
  }
  // Out of range is what became zero or infinite; a subnormal value reads as from_chars gives it.
  return errno != ERANGE || (value != 0.0f && !std::isinf(value));
}

bool parseDecimalFloat(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars)
  const char* last = text.data() + text.size();
  const std::from_chars_result parsed = std::from_chars(text.data(), last, value);
  return parsed.ec == std::errc{} && parsed.ptr == last;
#else
  return parseDecimalFloatWithStrtof(text, value);
#endif
}

}  // namespace rollwisp
