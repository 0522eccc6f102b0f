// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a run of equal-sized slots of a file front to back on a thread of
// its own and hands the caller one field of each slot, packed, a batch at a
// time. Open spends as long in read() as in building its index; on two cores
// the two now overlap. The thread reads into one buffer that stays in its
// core's cache and copies out only the fields, so the caller touches few
// bytes and the cores share little. While a FieldReader lives, only
// its thread uses the file. A run of a single read needs no thread: the
// caller reads it and gets the fields where they lie.
#include "catalogue/File.h"
#include "catalogue/LargeMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace catalogue {

class FieldReader {
public:
    struct Shape {
        int64_t offset;     // of the first slot in the file
        int64_t slotCount;  // how many
        int32_t slotBytes;  // size of a slot
        int32_t fieldAt;    // where the field lies in a slot
        int32_t fieldBytes; // size of the field
    };
    // Reads up to `readBytes` of the file at a time (at least one slot).
    FieldReader(File& file, const Shape& shape, size_t readBytes);
    ~FieldReader(); // stops the reading and waits for it
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    struct Batch {
        int64_t first = 0;             // the slot of the first field
        int64_t count = 0;             // fields; 0 past the last slot
        const uint8_t* data = nullptr; // the first field, valid until the next call
        int32_t stride = 0;            // bytes from one field to the next
    };
    // The next batch, or the error of its read; after an error every call
    // returns it again.
    int next(Batch& batch);

    // Hands `take(slot, field)` the field of every slot, front to back, as
    // Open reads a file: in batches read ahead on a thread of their own,
    // or, where slots are too large to batch, one read per field. Returns
    // the error of the first read that fails.
    template <class Take>
    static int forEach(File& file, const Shape& shape, Take&& take);

private:
    static constexpr int64_t kBatches = 3; // read ahead of the caller
    // Bytes read from the slots per read.
    static constexpr size_t kReadBytes = 1 << 20;
    // Above this slot size each field is read on its own.
    static constexpr int32_t kBatchedSlotLimit = 1 << 16;
    static constexpr int32_t kLargestField = 256;

    int read(int64_t batch); // into the buffer
    int fill(int64_t batch); // reads it and packs its fields
    void run();              // the reading thread
    int64_t countOf(int64_t batch) const;

    File& file_;
    const Shape shape_;
    const int64_t perBatch_; // slots
    const int64_t batches_;
    const size_t batchBytes_; // the room of a batch of fields
    // What one read brings in, then kBatches batches of packed fields.
    memory::Bytes memory_;
    uint8_t* buffer_ = nullptr;
    uint8_t* fields_ = nullptr;
    int64_t taken_ = 0;                 // batches handed to the caller
    int failed_ = 0;                    // the error handed to the caller
    std::atomic<int64_t> filled_{0};    // batches packed, or ended by an error
    std::atomic<int64_t> released_{0};  // batches whose room may be filled again
    std::atomic<int64_t> failedAt_{-1}; // the batch whose read failed
    std::atomic<int> error_{0};
    std::thread reader_; // none for a single batch: the caller reads it
};

template <class Take>
int FieldReader::forEach(File& file, const Shape& shape, Take&& take)
{
    if (shape.slotBytes > kBatchedSlotLimit) {
        uint8_t field[kLargestField];
        if (shape.fieldBytes > kLargestField)
            return EINVAL;
        for (int64_t s = 0; s < shape.slotCount; ++s) {
            if (int err =
                    file.readAt(shape.offset + s * shape.slotBytes + shape.fieldAt, field, size_t(shape.fieldBytes)))
                return err;
            take(int32_t(s), static_cast<const uint8_t*>(field));
        }
        return 0;
    }
    FieldReader reader(file, shape, kReadBytes);
    Batch batch;
    do {
        if (int err = reader.next(batch))
            return err;
        for (int64_t j = 0; j < batch.count; ++j)
            take(int32_t(batch.first + j), batch.data + j * batch.stride);
    } while (batch.count > 0);
    return 0;
}

} // namespace catalogue
