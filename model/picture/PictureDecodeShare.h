// PictureDecodeShare: while a file's photographs are read, those naming one stored picture
// stream share its bytes and one decode of them, so a file whose photographs all show one
// large picture holds it once. A photograph turned another way gets a decode of its own
// from the shared bytes. The pictures keep what they take (bytes shared, bitmap pixels
// shared copy on write): dropping or turning one leaves the others as they are. Lives for
// one reading, on its thread; the decodes run on the pool it is given.
#pragma once

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "model/picture/PictureDecodeJobs.h"
#include "model/picture/PictureDecodePool.h"

class PictureDecodeShare {
public:
    explicit PictureDecodeShare(PictureDecodePool& pool) : pool_(pool) {}

    // The bytes of stream `name`: `read` gives them the first time the name comes (letter
    // case ignored, as compound files compare names), later calls share those. An
    // exception of `read` goes on, and the name is tried again next time.
    PictureBytes Bytes(const std::string& name, const std::function<ByteBlock()>& read);

    // The decode of these bytes turned by quarterTurns (DecodeTurnedPicture), started on the
    // pool the first time these very bytes come with that turn.
    std::shared_future<DecodedPicture> Decode(const PictureBytes& bytes, int quarterTurns);

    // How many decodes were started.
    int Decodes() const { return static_cast<int>(decodes_.size()); }

private:
    struct Stream {
        std::string name;
        PictureBytes bytes;
    };
    struct Started {
        PictureBytes bytes;
        int turns;
        std::shared_future<DecodedPicture> decoded;
    };

    PictureDecodePool& pool_;
    std::vector<Stream> streams_;
    std::vector<Started> decodes_;
};
