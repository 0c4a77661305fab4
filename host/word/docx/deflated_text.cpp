#include "host/word/docx/deflated_text.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace host::word::docx {

namespace {

// Deflate's window: no back reference reaches further.
constexpr std::size_t kWindow = std::size_t{1} << 15;
// Chunks being deflated at once: enough to keep a few processors busy while the writer makes
// the next, few enough that little text waits.
constexpr std::size_t kInFlight = 4;

std::runtime_error deflateFailure(const char *what, int code) {
  return std::runtime_error(std::string(what) + " failed (zlib " + std::to_string(code) + ")");
}

std::string deflateChunk(std::string_view text, std::string_view dictionary, int level) {
  z_stream stream{};
  int code = deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  if (code == Z_MEM_ERROR)
    throw std::bad_alloc();
  if (code != Z_OK)
    throw deflateFailure("deflateInit2", code);
  if (!dictionary.empty())
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.data()),
                         static_cast<uInt>(dictionary.size()));
  std::string out;
  // The bound of a finished stream, and room for the flush's empty block.
  out.resize(deflateBound(&stream, static_cast<uLong>(text.size())) + 16);
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef *>(out.data() + stream.total_out);
    stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
    code = deflate(&stream, Z_SYNC_FLUSH);
    if (code != Z_OK && code != Z_BUF_ERROR) {
      deflateEnd(&stream);
      throw deflateFailure("deflate", code);
    }
    if (stream.avail_in == 0 && stream.avail_out > 0)
      break;
    out.resize(out.size() * 2);
  }
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

} // namespace

void DeflatedText::append(DeflatedText &&next) {
  crc = static_cast<std::uint32_t>(crc32_combine(crc, next.crc, static_cast<z_off_t>(next.size)));
  size += next.size;
  deflated += next.deflated;
  for (std::string &block : next.blocks)
    blocks.push_back(std::move(block));
  next = {};
}

TextDeflater::TextDeflater(int level) : level_(level) { text_.level = level; }

TextDeflater::~TextDeflater() {
  // Deflating threads use the text they were given until they end.
  for (std::future<Deflated> &pending : pending_)
    if (pending.valid())
      pending.wait();
}

void TextDeflater::append(const char *data, std::size_t size) {
  while (size > 0) {
    if (chunk_.capacity() < kChunk)
      chunk_.reserve(kChunk);
    const std::size_t some = std::min(size, kChunk - chunk_.size());
    chunk_.append(data, some);
    data += some;
    size -= some;
    if (chunk_.size() == kChunk)
      sendChunk();
  }
}

void TextDeflater::sendChunk() {
  if (pending_.size() >= kInFlight) {
    collect(pending_.front().get());
    pending_.pop_front();
  }
  std::string next = chunk_.substr(chunk_.size() - std::min(chunk_.size(), kWindow));
  pending_.push_back(
      std::async(std::launch::async, [text = std::move(chunk_), dictionary = std::move(dictionary_),
                                      level = level_]() {
        Deflated done;
        done.blocks = deflateChunk(text, dictionary, level);
        done.crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef *>(text.data()), static_cast<uInt>(text.size())));
        done.size = text.size();
        return done;
      }));
  dictionary_ = std::move(next);
  chunk_ = std::string();
}

void TextDeflater::collect(Deflated done) {
  DeflatedText piece;
  piece.crc = done.crc;
  piece.size = done.size;
  piece.deflated = done.blocks.size();
  piece.blocks.push_back(std::move(done.blocks));
  text_.append(std::move(piece));
}

DeflatedText TextDeflater::finish() {
  try {
    // A short last chunk is deflated here: most parts are one.
    if (!chunk_.empty()) {
      Deflated last;
      last.blocks = deflateChunk(chunk_, dictionary_, level_);
      last.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(chunk_.data()),
                                                  static_cast<uInt>(chunk_.size())));
      last.size = chunk_.size();
      while (!pending_.empty()) {
        collect(pending_.front().get());
        pending_.pop_front();
      }
      collect(std::move(last));
    }
    while (!pending_.empty()) {
      collect(pending_.front().get());
      pending_.pop_front();
    }
  } catch (...) {
    pending_.clear();
    chunk_ = {};
    dictionary_ = {};
    text_ = {};
    text_.level = level_;
    throw;
  }
  chunk_ = {};
  dictionary_ = {};
  DeflatedText done = std::move(text_);
  text_ = {};
  text_.level = level_;
  return done;
}

void inflateText(const DeflatedText &deflated, const std::function<void(std::string_view)> &write) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    throw std::runtime_error("inflateInit2 failed");
  char out[1 << 16];
  int code = Z_OK;
  auto feed = [&](std::string_view blocks) {
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(blocks.data()));
    stream.avail_in = static_cast<uInt>(blocks.size());
    do {
      stream.next_out = reinterpret_cast<Bytef *>(out);
      stream.avail_out = sizeof out;
      code = inflate(&stream, Z_NO_FLUSH);
      if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
        inflateEnd(&stream);
        throw std::runtime_error("held text is not a deflate stream");
      }
      if (stream.avail_out < sizeof out)
        write(std::string_view(out, sizeof out - stream.avail_out));
    } while (stream.avail_out == 0 && code != Z_STREAM_END);
  };
  for (const std::string &block : deflated.blocks)
    feed(block);
  feed(kFinalDeflateBlock);
  inflateEnd(&stream);
  if (code != Z_STREAM_END)
    throw std::runtime_error("held text is not a deflate stream");
}

} // namespace host::word::docx
