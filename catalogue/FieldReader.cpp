// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FieldReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

namespace catalogue {

namespace {

constexpr size_t kWord = sizeof(uint64_t);
// Fields per batch at most, in bytes: where fields are most of a slot, the
// batches would otherwise hold as much as the reads.
constexpr int64_t kBatchFieldBytes = 256 << 10;
constexpr int64_t kGone = std::numeric_limits<int64_t>::max(); // released_ once the caller has gone

} // namespace

FieldReader::FieldReader(File& file, const Shape& shape, size_t readBytes)
    : file_(file), shape_(shape),
      perBatch_(
          std::max<int64_t>(1, std::min(int64_t(readBytes) / shape.slotBytes, kBatchFieldBytes / shape.fieldBytes))),
      batches_((std::max<int64_t>(shape.slotCount, 0) + perBatch_ - 1) / perBatch_),
      batchBytes_(size_t(perBatch_ * shape.fieldBytes) + kWord)
{
    const int64_t slots = std::min(perBatch_, std::max<int64_t>(shape.slotCount, 0));
    const size_t bufferBytes = size_t(slots * shape.slotBytes) + kWord;
    const size_t rooms = batches_ > 1 ? size_t(std::min(batches_, kBatches)) : 0;
    memory_ = memory::allocateBytes(bufferBytes + rooms * batchBytes_);
    buffer_ = memory_.get();
    fields_ = buffer_ + bufferBytes;
    if (batches_ > 1) {
        try {
            reader_ = std::thread(&FieldReader::run, this);
        } catch (const std::system_error&) {
            // No thread to be had: the caller reads each batch, as it does a single one.
        }
    }
}

FieldReader::~FieldReader()
{
    if (!reader_.joinable())
        return;
    released_.store(kGone, std::memory_order_release);
    released_.notify_one();
    reader_.join();
}

int64_t FieldReader::countOf(int64_t batch) const
{
    return std::min(perBatch_, shape_.slotCount - batch * perBatch_);
}

int FieldReader::read(int64_t batch)
{
    try {
        return file_.readAt(shape_.offset + batch * perBatch_ * shape_.slotBytes, buffer_,
                            size_t(countOf(batch) * shape_.slotBytes));
    } catch (const std::bad_alloc&) { // a file that logs what it does
        return ENOMEM;
    }
}

int FieldReader::fill(int64_t batch)
{
    if (int err = read(batch))
        return err;
    const int64_t n = countOf(batch);
    // Fields are short: each is copied a word at a time, its last word
    // running into the next field (written next) or the batch's room to
    // spare, never into the batch the caller may be reading.
    const size_t bytes = size_t(shape_.fieldBytes);
    std::memset(buffer_ + n * shape_.slotBytes, 0, kWord); // what the last word may read past the slots
    uint8_t* to = fields_ + size_t(batch % kBatches) * batchBytes_;
    const uint8_t* from = buffer_ + shape_.fieldAt;
    for (int64_t i = 0; i < n; ++i, to += bytes, from += shape_.slotBytes) {
        for (size_t k = 0; k < bytes; k += kWord) {
            uint64_t word;
            std::memcpy(&word, from + k, kWord);
            std::memcpy(to + k, &word, kWord);
        }
    }
    return 0;
}

void FieldReader::run()
{
    for (int64_t i = 0; i < batches_; ++i) {
        // Batch i goes where batch i - kBatches was: wait until the caller is done with it.
        for (int64_t r = released_.load(std::memory_order_acquire); r <= i - kBatches;
             r = released_.load(std::memory_order_acquire))
            released_.wait(r, std::memory_order_acquire);
        if (released_.load(std::memory_order_relaxed) == kGone)
            return;
        const int err = fill(i);
        if (err) {
            error_.store(err, std::memory_order_relaxed);
            failedAt_.store(i, std::memory_order_relaxed);
        }
        filled_.store(i + 1, std::memory_order_release);
        filled_.notify_one();
        if (err)
            return;
    }
}

int FieldReader::next(Batch& batch)
{
    batch = {};
    if (failed_ || taken_ == batches_)
        return failed_;
    if (!reader_.joinable()) {
        failed_ = read(taken_); // the fields are left where they are
    } else {
        released_.store(taken_, std::memory_order_release); // the batch before is done with
        released_.notify_one();
        for (int64_t f = filled_.load(std::memory_order_acquire); f <= taken_;
             f = filled_.load(std::memory_order_acquire))
            filled_.wait(f, std::memory_order_acquire);
        if (failedAt_.load(std::memory_order_relaxed) == taken_)
            failed_ = error_.load(std::memory_order_relaxed);
    }
    if (failed_)
        return failed_;
    batch.first = taken_ * perBatch_;
    batch.count = countOf(taken_);
    if (reader_.joinable()) {
        batch.data = fields_ + size_t(taken_ % kBatches) * batchBytes_;
        batch.stride = shape_.fieldBytes;
    } else {
        batch.data = buffer_ + shape_.fieldAt;
        batch.stride = shape_.slotBytes;
    }
    ++taken_;
    return 0;
}

} // namespace catalogue
