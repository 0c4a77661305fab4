// Text deflated as it is written. The text is cut into chunks of a fixed size, deflated by
// worker threads while the writer goes on, each with the end of the chunk before it as its
// dictionary: the chunks' blocks, in order, are one deflate stream, which ends when the final
// block is added, and a part's text is held at a tenth of its size between writing and saving.
// The cuts fall at fixed places, so the same text gives the same bytes whatever the threads do.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

// Deflate level used for saving: far smaller than stored, and one of zlib's fast levels, which
// compress a report's XML in half the time of the default level for about an eighth more bytes.
inline constexpr int kSaveCompressionLevel = 3;

// A stretch of text as raw deflate blocks, the last one flushed to a byte boundary and not
// final, so that stretches can follow one another in one stream.
struct DeflatedText {
  std::vector<std::string> blocks;
  std::uint32_t crc = 0;      // CRC-32 of the text
  std::uint64_t size = 0;     // bytes of text
  std::uint64_t deflated = 0; // bytes of the blocks
  int level = 0;

  // Appends `next`, which follows this stretch in the text.
  void append(DeflatedText &&next);
};

// The block that ends a deflate stream of stretches: an empty final block.
inline constexpr std::string_view kFinalDeflateBlock("\x03\x00", 2);

class TextDeflater {
public:
  // `level` is zlib's, 1..9.
  explicit TextDeflater(int level);
  ~TextDeflater();
  TextDeflater(const TextDeflater &) = delete;
  TextDeflater &operator=(const TextDeflater &) = delete;

  void append(const char *data, std::size_t size);
  void append(std::string_view text) { append(text.data(), text.size()); }
  // Everything appended, deflated. Throws std::bad_alloc or std::runtime_error when deflating
  // failed; the deflater is then empty.
  DeflatedText finish();

  // Bytes of text per chunk.
  static constexpr std::size_t kChunk = std::size_t{1} << 18;

  // A chunk deflated.
  struct Deflated {
    std::string blocks;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
  };

private:
  void sendChunk();
  void collect(Deflated done);
  // Empty, as made: ready for the next text.
  void startAnew();

  int level_;
  std::string chunk_;
  // The end of the last chunk sent, the next one's dictionary.
  std::string dictionary_;
  std::deque<std::future<Deflated>> pending_;
  DeflatedText text_;
};

// Calls `write` with the text of `deflated`, a piece at a time. Throws std::runtime_error when the
// blocks are not a deflate stream.
void inflateText(const DeflatedText &deflated, const std::function<void(std::string_view)> &write);
// The same while `take` returns true: false when it stopped the inflating before the end.
bool inflateTextWhile(const DeflatedText &deflated,
                      const std::function<bool(std::string_view)> &take);
// The same, inflating straight into the memory `into` gives for the text from the offset it is
// given on (as much as the span holds); `take` gets each stretch once it holds its text.
bool inflateTextInto(const DeflatedText &deflated,
                     const std::function<std::span<char>(std::uint64_t)> &into,
                     const std::function<bool(std::string_view)> &take);

} // namespace host::word::docx
