#include "host/word/docx/deflated_text.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace host::word::docx {

namespace {

// Deflate's window: no back reference reaches further.
constexpr std::size_t kWindow = std::size_t{1} << 15;
// Chunks of one deflater being deflated at once: enough to keep a few processors busy while the
// writer makes the next, few enough that little text waits.
constexpr std::size_t kInFlight = 4;

std::runtime_error deflateFailure(const char *what, int code) {
  return std::runtime_error(std::string(what) + " failed (zlib " + std::to_string(code) + ")");
}

// One thread's deflate state, kept for its next chunk: made anew for each, it would take and
// free a third of a megabyte a chunk.
class ChunkCompressor {
public:
  ChunkCompressor() = default;
  ~ChunkCompressor() {
    if (level_ != 0)
      deflateEnd(&stream_);
  }
  ChunkCompressor(const ChunkCompressor &) = delete;
  ChunkCompressor &operator=(const ChunkCompressor &) = delete;

  // Sets up the state and room for a chunk at `level`: done by the thread that makes a worker,
  // so that the memory is taken where that thread freed memory, not from the worker's own.
  void prepare(int level) {
    start(level);
    buffer_.reserve(deflateBound(&stream_, static_cast<uLong>(TextDeflater::kChunk)) + 16);
  }

  std::string deflate(std::string_view text, std::string_view dictionary, int level) {
    start(level);
    if (!dictionary.empty())
      deflateSetDictionary(&stream_, reinterpret_cast<const Bytef *>(dictionary.data()),
                           static_cast<uInt>(dictionary.size()));
    // The bound of a finished stream, and room for the flush's empty block.
    buffer_.resize(deflateBound(&stream_, static_cast<uLong>(text.size())) + 16);
    stream_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream_.avail_in = static_cast<uInt>(text.size());
    for (;;) {
      stream_.next_out = reinterpret_cast<Bytef *>(buffer_.data() + stream_.total_out);
      stream_.avail_out = static_cast<uInt>(buffer_.size() - stream_.total_out);
      const int code = ::deflate(&stream_, Z_SYNC_FLUSH);
      if (code != Z_OK && code != Z_BUF_ERROR)
        throw deflateFailure("deflate", code);
      if (stream_.avail_in == 0 && stream_.avail_out > 0)
        break;
      buffer_.resize(buffer_.size() * 2);
    }
    // Held until saved: it takes no more than its size.
    return std::string(buffer_.data(), stream_.total_out);
  }

private:
  void start(int level) {
    if (level_ == level) {
      deflateReset(&stream_);
      return;
    }
    if (level_ != 0)
      deflateEnd(&stream_);
    level_ = 0;
    stream_ = {};
    const int code = deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (code == Z_MEM_ERROR)
      throw std::bad_alloc();
    if (code != Z_OK)
      throw deflateFailure("deflateInit2", code);
    level_ = level;
  }

  z_stream stream_{};
  int level_ = 0;
  std::string buffer_;
};

// A worker's compressor, which the worker's maker prepared; none on other threads.
thread_local ChunkCompressor *workerCompressor = nullptr;

TextDeflater::Deflated deflateChunk(std::string_view text, std::string_view dictionary, int level) {
  thread_local ChunkCompressor own;
  ChunkCompressor &compressor = workerCompressor ? *workerCompressor : own;
  return {compressor.deflate(text, dictionary, level),
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(text.data()),
                                           static_cast<uInt>(text.size()))),
          text.size()};
}

// Threads that deflate the chunks of every deflater of the process. They live as long as the
// process, so that each sets up its deflate state and memory once, not once a chunk.
class DeflateWorkers {
public:
  static DeflateWorkers &shared() {
    // A child made by fork has none of the threads: it makes workers of its own.
    static const bool forkHandled =
        pthread_atfork([] { poolMutex().lock(); }, [] { poolMutex().unlock(); },
                       [] {
                         if (pool) {
                           pool->forsaken_ = forsaken;
                           forsaken = pool;
                         }
                         pool = nullptr;
                         poolMutex().unlock();
                       }) == 0;
    (void)forkHandled;
    std::lock_guard lock(poolMutex());
    // Never freed: its threads wait for work until the process ends.
    if (!pool)
      pool = new DeflateWorkers();
    return *pool;
  }

  std::future<TextDeflater::Deflated> submit(std::function<TextDeflater::Deflated()> work) {
    std::packaged_task<TextDeflater::Deflated()> task(std::move(work));
    std::future<TextDeflater::Deflated> done = task.get_future();
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    ready_.notify_one();
    return done;
  }

private:
  DeflateWorkers() {
    for (unsigned i = 0; i < workerCount(); ++i) {
      // Lives as long as its worker, which the process ends.
      auto *compressor = new ChunkCompressor();
      compressor->prepare(kSaveCompressionLevel);
      std::thread([this, compressor] {
        workerCompressor = compressor;
        run();
      }).detach();
    }
  }

  // One processor is the writer's. KIVO_DEFLATE_WORKERS, when set to a number from 1 to
  // kInFlight, decides instead.
  static unsigned workerCount() {
    if (const char *set = std::getenv("KIVO_DEFLATE_WORKERS")) {
      const long asked = std::strtol(set, nullptr, 10);
      if (asked >= 1 && asked <= static_cast<long>(kInFlight))
        return static_cast<unsigned>(asked);
    }
    const unsigned processors = std::max(2u, std::thread::hardware_concurrency());
    return std::min<unsigned>(processors - 1, kInFlight);
  }

  void run() {
    for (;;) {
      std::packaged_task<TextDeflater::Deflated()> task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty(); });
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
    }
  }

  static std::mutex &poolMutex() {
    static std::mutex *mutex = new std::mutex();
    return *mutex;
  }
  static inline DeflateWorkers *pool = nullptr;
  // Pools a fork left without threads, kept where they can be found.
  static inline DeflateWorkers *forsaken = nullptr;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<TextDeflater::Deflated()>> queue_;
  DeflateWorkers *forsaken_ = nullptr;
};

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
  // The workers use the text they were given until they are done with it.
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
  auto text = std::make_shared<const std::string>(std::move(chunk_));
  auto dictionary = std::make_shared<const std::string>(std::move(dictionary_));
  pending_.push_back(DeflateWorkers::shared().submit(
      [text, dictionary, level = level_] { return deflateChunk(*text, *dictionary, level); }));
  dictionary_ = std::move(next);
  chunk_ = std::string();
}

void TextDeflater::collect(Deflated done) {
  DeflatedText piece;
  piece.crc = done.crc;
  piece.size = done.size;
  piece.deflated = done.blocks.size();
  // Held on the writer's thread, where the memory the writer freed serves it; a worker's own
  // memory then holds no more than its chunk in hand, not every chunk it deflated until saved.
  piece.blocks.emplace_back(done.blocks);
  text_.append(std::move(piece));
}

DeflatedText TextDeflater::finish() {
  try {
    // A short last chunk is deflated here, beside the workers: most parts are one.
    std::optional<Deflated> last;
    if (!chunk_.empty())
      last = deflateChunk(chunk_, dictionary_, level_);
    while (!pending_.empty()) {
      collect(pending_.front().get());
      pending_.pop_front();
    }
    if (last)
      collect(std::move(*last));
  } catch (...) {
    pending_.clear();
    startAnew();
    throw;
  }
  DeflatedText done = std::move(text_);
  startAnew();
  return done;
}

void TextDeflater::startAnew() {
  chunk_ = {};
  dictionary_ = {};
  text_ = {};
  text_.level = level_;
}

void inflateText(const DeflatedText &deflated, const std::function<void(std::string_view)> &write) {
  inflateTextWhile(deflated, [&](std::string_view text) {
    write(text);
    return true;
  });
}

bool inflateTextWhile(const DeflatedText &deflated,
                      const std::function<bool(std::string_view)> &take) {
  char out[1 << 16];
  return inflateTextInto(
      deflated, [&](std::uint64_t) { return std::span<char>(out, sizeof out); }, take);
}

bool inflateTextInto(const DeflatedText &deflated,
                     const std::function<std::span<char>(std::uint64_t)> &into,
                     const std::function<bool(std::string_view)> &take) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    throw std::runtime_error("inflateInit2 failed");
  std::uint64_t inflated = 0;
  int code = Z_OK;
  bool taking = true;
  auto feed = [&](std::string_view blocks) {
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(blocks.data()));
    stream.avail_in = static_cast<uInt>(blocks.size());
    uInt room = 0;
    do {
      const std::span<char> out = into(inflated);
      room = static_cast<uInt>(out.size());
      stream.next_out = reinterpret_cast<Bytef *>(out.data());
      stream.avail_out = room;
      code = inflate(&stream, Z_NO_FLUSH);
      if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
        inflateEnd(&stream);
        throw std::runtime_error("held text is not a deflate stream");
      }
      if (stream.avail_out < room) {
        taking = take(std::string_view(out.data(), room - stream.avail_out));
        inflated += room - stream.avail_out;
      }
    } while (taking && stream.avail_out == 0 && code != Z_STREAM_END);
  };
  for (const std::string &block : deflated.blocks)
    if (taking)
      feed(block);
  if (taking)
    feed(kFinalDeflateBlock);
  inflateEnd(&stream);
  if (!taking)
    return false;
  if (code != Z_STREAM_END)
    throw std::runtime_error("held text is not a deflate stream");
  return true;
}

} // namespace host::word::docx
