/*
 * Two lists searched in order spare repeated work: streams are matched by name, decodes by block
 * address and turn, so equal bytes in separate blocks decode separately.
 */
#include "model/picture/PictureDecodeShare.h"

#include "platform/graphics/LargeBitmap.h"
#include "platform/storage/StreamName.h"

PictureBytes PictureDecodeShare::Bytes(const std::string& name, const std::function<ByteBlock()>& read) {
    for (const Stream& s : streams_)
        if (SameStreamName(s.name, name)) return s.bytes;
    auto bytes = std::make_shared<const ByteBlock>(read());
    streams_.push_back({name, bytes});
    return bytes;
}

std::shared_future<DecodedPicture> PictureDecodeShare::Decode(const PictureBytes& bytes, int quarterTurns) {
    const int turns = QuarterTurnsClockwise(quarterTurns);
    for (const Started& d : decodes_)
        if (d.bytes == bytes && d.turns == turns) return d.decoded;
    std::shared_future<DecodedPicture> decoded =
        pool_.Start([bytes, turns] { return DecodeTurnedPicture(bytes, turns); }).share();
    // The entry keeps the block alive, so its address cannot pass to another block and match this
    // decode.
    decodes_.push_back({bytes, turns, decoded});
    return decoded;
}
