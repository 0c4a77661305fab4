#include "host/studio/worker_pool.h"

#include <iostream>

namespace host::studio {

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i)
    threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard guard(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  for (std::thread &thread : threads_)
    thread.join();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::lock_guard guard(mutex_);
    tasks_.push_back(std::move(task));
  }
  changed_.notify_one();
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return ending_ || !tasks_.empty(); });
      if (tasks_.empty())
        return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // A task answers for its own faults; one that escapes is logged, and the thread serves on
    // instead of ending the process.
    try {
      task();
    } catch (const std::exception &error) {
      std::cerr << std::string("kivo studio: a worker's task failed: ") + error.what() + "\n"
                << std::flush;
    } catch (...) {
      std::cerr << "kivo studio: a worker's task failed\n" << std::flush;
    }
  }
}

} // namespace host::studio
