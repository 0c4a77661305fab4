#include "kivo/foundation/com_text.h"

#include "host/win32/code_page.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr const char *utf16Name =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

std::string codePageName(host::win32::UINT codePage) {
  switch (codePage) {
  case host::win32::CP_UTF8:
    return "UTF-8";
  case 1361:
    return "JOHAB";
  default:
    return "CP" + std::to_string(codePage);
  }
}

// A converter from one encoding to another.
class Converter {
public:
  Converter(const std::string &to, const std::string &from)
      : handle(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (handle != reinterpret_cast<iconv_t>(-1))
      iconv_close(handle);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;

  bool isOpen() const { return handle != reinterpret_cast<iconv_t>(-1); }

  // Converts every byte of the input; a unit of `skip` bytes that cannot be converted is
  // replaced by `replacement` and conversion goes on after it.
  std::string convert(std::string_view input, std::size_t skip, std::string_view replacement) {
    std::string out;
    char buffer[1024];
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      char *to = buffer;
      std::size_t toLeft = sizeof buffer;
      const std::size_t result = iconv(handle, &in, &inLeft, &to, &toLeft);
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
        continue;
      // An invalid or cut-off sequence: one unit of it is replaced and the rest read on.
      const std::size_t skipped = std::min(skip, inLeft);
      in += skipped;
      inLeft -= skipped;
      out.append(replacement);
    }
    char *to = buffer;
    std::size_t toLeft = sizeof buffer;
    iconv(handle, nullptr, nullptr, &to, &toLeft);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    return out;
  }

private:
  iconv_t handle;
};

// Opening a converter costs far more than converting a short text: each thread keeps the ones
// it opened, by their pair of encodings. A conversion ends in the converter's initial state.
Converter &converterFor(const std::string &to, const std::string &from) {
  thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Converter>> opened;
  std::unique_ptr<Converter> &converter = opened[{to, from}];
  if (!converter)
    converter = std::make_unique<Converter>(to, from);
  return *converter;
}

// A page the conversion library does not know is taken as UTF-8, the platform's own text.
std::string processCodePageName() {
  const std::string name = codePageName(host::win32::GetACP());
  return converterFor(utf16Name, name).isOpen() ? name : "UTF-8";
}

// Whether the process code page maps the 128 ASCII characters to themselves both ways (not
// every page does: one maps the backslash to a currency sign). Where it does, pure ASCII text,
// most of what passes here, is copied unit by unit instead of through the converter.
bool asciiIsItself() {
  thread_local host::win32::UINT checkedPage = 0;
  thread_local bool same = false;
  const host::win32::UINT page = host::win32::GetACP();
  if (page != checkedPage) {
    std::string ascii(128, '\0');
    std::u16string wide(128, u'\0');
    for (int c = 0; c < 128; ++c) {
      ascii[c] = static_cast<char>(c);
      wide[c] = static_cast<char16_t>(c);
    }
    const std::string name = processCodePageName();
    const std::string asWide = converterFor(utf16Name, name).convert(ascii, 1, "");
    const std::string_view wideBytes(reinterpret_cast<const char *>(wide.data()), wide.size() * 2);
    same = asWide == wideBytes && converterFor(name, utf16Name).convert(wideBytes, 2, "") == ascii;
    checkedPage = page;
  }
  return same;
}

} // namespace

std::u16string utf16FromCodePage(std::string_view text) {
  if (std::all_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
      asciiIsItself())
    return std::u16string(text.begin(), text.end());
  static constexpr char16_t replacement = u'\uFFFD';
  const std::string bytes =
      converterFor(utf16Name, processCodePageName())
          .convert(text, 1, std::string_view(reinterpret_cast<const char *>(&replacement), 2));
  std::u16string units(bytes.size() / 2, u'\0');
  std::memcpy(units.data(), bytes.data(), units.size() * 2);
  return units;
}

std::string codePageFromUtf16(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }) && asciiIsItself())
    return std::string(text.begin(), text.end());
  const std::string_view bytes(reinterpret_cast<const char *>(text.data()), text.size() * 2);
  return converterFor(processCodePageName(), utf16Name).convert(bytes, 2, "?");
}

host::com::Bstr kivoStringToBstr(const KivoString &text) {
  return host::com::Bstr(utf16FromCodePage(text.str()));
}

KivoString bstrToKivoString(host::com::BSTR text) {
  return codePageFromUtf16(host::com::bstrView(text));
}
