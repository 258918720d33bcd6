/*
 * Replaces the line and the file around the Ymodem engine. The test fills input with feed(), from
 * which readBytes serves the engine, and collects with take() what writeBytes put in output.
 * Engine events reach handleEvent, which logs them and then, by isReceiver, either hands out the
 * next piece of file or stores what came in. A second transfer on the same object needs events,
 * sent and received reset by the test.
 */
#pragma once

#include "model/ymodem.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

// The engine with byte vectors for a line and an in-memory file on either side, so a
// test can play the peer byte by byte and count polls instead of waiting.
class ScriptedYmodem : public Ymodem
{
public:
    using Bytes = std::vector<uint8_t>;

    std::deque<uint8_t> input;
    Bytes output;
    std::vector<Status> events;
    bool isReceiver = false;
    // Largest number of bytes one read hands over, to split blocks across polls.
    uint32_t readChunk = UINT32_MAX;

    // Sending side
    Bytes file;
    std::string fileName = "firmware.bin";
    size_t sent = 0;
    bool openFails = false;

    // Receiving side
    Header header;
    std::string safeName;
    Bytes received;

    void feed(const Bytes &bytes) { input.insert(input.end(), bytes.begin(), bytes.end()); }
    void feed(uint8_t byte) { input.push_back(byte); }
    Bytes take()
    {
        Bytes out;
        // The swap leaves output empty, so each call returns just what was written since the one
        // before.
        out.swap(output);
        return out;
    }
    bool hasFinalEvent() const
    {
        return std::any_of(events.begin(), events.end(), [](Status s) {
            return s != Establishing && s != Transferring;
        });
    }
    Status lastEvent() const { return events.empty() ? Establishing : events.back(); }

protected:
    Code handleEvent(Status status, uint8_t *data, uint32_t *length) override
    {
        events.push_back(status);
        switch (status) {
        case Establishing:
            return isReceiver ? receiveHeader(data, *length) : sendHeader(data, length);
        case Transferring:
            return isReceiver ? receiveData(data, *length) : sendData(data, length);
        case Finished:
            return CodeAck;
        default:
            return CodeCan;
        }
    }

    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) override
    {
        const uint32_t n = std::min<uint32_t>(
            {maxLength, readChunk, static_cast<uint32_t>(input.size())});
        std::copy_n(input.begin(), n, buffer);
        input.erase(input.begin(), input.begin() + n);
        return n;
    }

    uint32_t writeBytes(const uint8_t *buffer, uint32_t length) override
    {
        output.insert(output.end(), buffer, buffer + length);
        return length;
    }

private:
    Code sendHeader(uint8_t *data, uint32_t *length)
    {
        if (openFails || !buildHeader(data, fileName, file.size())) {
            // Logged by hand, because this call arrived as Establishing, which hasFinalEvent does
            // not count as an end.
            events.push_back(Failed);
            return CodeCan;
        }
        *length = ShortBlockSize;
        return CodeAck;
    }
    Code sendData(uint8_t *data, uint32_t *length)
    {
        if (sent >= file.size())
            return CodeEot;
        const size_t remaining = file.size() - sent;
        const uint32_t block = blockLength(remaining);
        const size_t n = std::min<size_t>(remaining, block);
        // Only n bytes are copied while the whole block length is reported: the last 129 bytes of
        // a file go out in a block of 1024.
        std::memcpy(data, file.data() + sent, n);
        sent += n;
        *length = block;
        return CodeAck;
    }
    Code receiveHeader(const uint8_t *data, uint32_t length)
    {
        header = parseHeader(data, length);
        safeName = safeFileName(header.name);
        if (safeName.empty()) {
            events.push_back(Failed);
            return CodeCan;
        }
        return CodeAck;
    }
    Code receiveData(const uint8_t *data, uint32_t length)
    {
        size_t n = length;
        // The last block is cut at the announced size: of 1500 bytes with 1024 stored, 476 are
        // taken from the next block. Starting from an empty received, the total never passes that
        // size, so the subtraction cannot go below zero.
        if (header.hasSize)
            n = std::min<size_t>(n, header.size - received.size());
        received.insert(received.end(), data, data + n);
        return CodeAck;
    }
};
