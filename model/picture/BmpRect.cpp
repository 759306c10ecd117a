/*
 * Holds one picture with its encoded bytes, decoded bitmap, EXIF values and the four corners where
 * it is drawn. Loads from a file or from bytes meet in TakeDecoded; the loaders then set size,
 * base segment and placement in that order, because the corners are computed from the first two.
 * Turning replaces the bitmap and lays it out anew. Saving is split: WriteXml records the key and
 * placement, StoreIn the picture data.
 */
#include "model/picture/BmpRect.h"

#include <new>
#include <utility>

#include "geometry/Geometry.h"
#include "model/frame/FrameState.h"
#include "model/picture/PictureDecoder.h"
#include "model/picture/PictureKey.h"
#include "model/picture/PicturePlacement.h"
#include "model/shape/ViewPort.h"
#include "model/xml/StgFile.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "platform/graphics/Graphics.h"

namespace {

constexpr double kCaptionSizePerNodeSize = 46.0;
constexpr QRgb kCaptionColour = 0xFFFCFCFC;

}  // namespace

BmpRect::BmpRect() {
    hitPriority = -1;
    layer = 75;
}

BmpRect::BmpRect(const BmpRect& other) = default;

BmpRect::~BmpRect() { FreePicture(); }

// --- loading ---

std::string PictureLoadFailedMessage(const std::string& name, PictureRead read) {
    std::string text = "Не удается загрузить рисунок\n" + name;
    const std::string reason = PictureFailureReason(read);
    if (!reason.empty()) text += "\n" + reason;
    return text;
}

std::string PicturePartlyReadMessage(const std::string& name) { return "Рисунок прочитан не полностью.\n" + name; }

bool BmpRect::TakeDecoded(PictureBytes bytes, DecodedPicture decoded) {
    stream_ = std::move(bytes);
    bitmap_ = std::move(decoded.bitmap);
    exif_ = std::move(decoded.exif);
    read_ = decoded.read;
    if (!bitmap_.isNull() && bitmap_.width() > 0 && bitmap_.height() > 0 && decoded.Loaded()) return true;
    // A decoder may report success and still give no usable bitmap. The status is lowered then,
    // since LoadDecoded builds its error text from read_.
    if (read_ == PictureRead::Whole || read_ == PictureRead::Partly) read_ = PictureRead::Unreadable;
    return false;
}

bool BmpRect::DecodeStream(PictureBytes bytes) {
    // Decoded into a local first: the bytes are moved away in the next call, and the order in
    // which arguments are evaluated is not fixed. Null bytes are decoded as an empty view.
    DecodedPicture decoded = DecodePicture(bytes ? bytes->view() : std::string_view());
    return TakeDecoded(std::move(bytes), std::move(decoded));
}

bool BmpRect::TakeDecodedFile(PictureFileDecode read) {
    if (!read.bytes || !TakeDecoded(std::move(read.bytes), std::move(read.decoded))) {
        if (!read.bytes) read_ = read.decoded.read;
        // TakeDecoded stores its input before judging it, so a failed read has to be emptied out
        // here.
        bitmap_ = QImage();
        exif_ = CameraExif();
        stream_.reset();
        return false;
    }
    return true;
}

bool BmpRect::DecodeFile(const std::string& path) { return TakeDecodedFile(ReadAndDecodePictureFile(path)); }

bool BmpRect::LoadPhotoBitmap(const std::string& path) { return LoadPhotoBitmap(path, ReadAndDecodePictureFile(path)); }

bool BmpRect::LoadPhotoBitmap(const std::string& path, PictureFileDecode read) {
    if (!TakeDecodedFile(std::move(read))) return false;
    fromFile_ = true;
    filePath = path;
    SetPictureSize(bitmap_.width(), bitmap_.height());
    SetBaseSegment({0.0, 0.0}, {0.0, 10.0});
    PlaceByTwoPoints({0.0, 0.0}, {0.0, 10.0});
    complete = true;
    pictureKey_ = PictureKeyForFile(path);
    return true;
}

void BmpRect::LoadFromStream(std::string_view bytes, const std::string& key, const std::string& path,
                             const std::string& title) {
    // The view belongs to the caller, while stream_ keeps the bytes for StoreIn, so a copy is
    // taken.
    LoadFromStream(CopyPictureBytes(bytes), key, path, title);
}

void BmpRect::LoadFromStream(PictureBytes bytes, const std::string& key, const std::string& path,
                             const std::string& title) {
    DecodedPicture decoded = DecodePicture(bytes ? bytes->view() : std::string_view());
    LoadDecoded(std::move(bytes), std::move(decoded), 0, key, path, title);
}

void BmpRect::LoadDecoded(PictureBytes bytes, DecodedPicture decoded, int quarterTurns, const std::string& key,
                          const std::string& path, const std::string& title) {
    // The bitmap now comes from the held bytes, not from a file.
    fromFile_ = false;
    if (!TakeDecoded(std::move(bytes), std::move(decoded))) {
        bitmap_ = QImage();
        exif_ = CameraExif();
        throw Err(PictureLoadFailedMessage(key, read_));
    }
    SetPictureSize(bitmap_.width(), bitmap_.height());
    SetBaseSegment({0.0, 0.0}, {0.0, 10.0});
    // The placed segment is 100 long against a base of 10, unlike LoadPhotoBitmap, where both are
    // 10. A picture that came turned is laid out again below with 10.
    PlaceByTwoPoints({0.0, 0.0}, {0.0, 100.0});
    filePath = path;
    // Needs the new bitmap and EXIF values in place, because the caption is built from them.
    SetCaption(title);
    pictureKey_ = key;
    // The bitmap came turned: laid as RotateQuarterTurns lays a turned one.
    if (quarterTurns != 0) PlaceTurned();
}

void BmpRect::FreePicture() {
    bitmap_ = QImage();
    read_ = PictureRead::Unreadable;
    exif_ = CameraExif();
    filePath.clear();
    pictureKey_.clear();
    fromFile_ = false;
    stream_.reset();
}

// --- placement ---

void BmpRect::SetBaseSegment(PointD start, PointD end) {
    // Does not move the corners; they follow only at the next PlaceByTwoPoints.
    baseStart_ = start;
    baseEnd_ = end;
    baseLength_ = Distance2D(start, end);
}

void BmpRect::SetPictureSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void BmpRect::PlaceByTwoPoints(PointD p1, PointD p2) {
    place1_ = p1;
    place2_ = p2;
    corners_ = CornersByTwoPoints(p1, p2);
}

// --- caption and turns ---

void BmpRect::ReadExifInfo(std::string& make, std::string& model, std::string& date) const {
    // Values that are absent leave the caller's strings as they were, so SetCaption starts with
    // empty ones. Title 7 without EXIF values gives the caption "7, , , ".
    if (!IsLoaded()) return;
    if (exif_.make) make = *exif_.make;
    if (exif_.model) model = *exif_.model;
    if (exif_.date) date = *exif_.date;
}

void BmpRect::SetCaption(const std::string& title) {
    std::string make, model, date;
    ReadExifInfo(make, model, date);
    title_ = title;
    caption_ = title + ", " + make + ", " + model + ", " + date;
    captionShown_ = true;
}

void BmpRect::RotateQuarterTurns(int n) {
    // Only zero leaves early; a count of 4 still goes through PlaceTurned, which resets the
    // placement.
    if (n == 0 || !IsLoaded()) return;
    // Four turns give the first orientation back, so the bitmap is turned once by n mod 4
    // quarters; a count read from a damaged file cannot keep the program turning.
    QImage turned = TurnBitmapClockwise(bitmap_, n);
    // No memory for the turned copy: the picture stays whole and unturned.
    if (turned.isNull()) throw std::bad_alloc();
    // Only the bitmap is replaced, after the copy is known to exist. stream_ keeps the bytes as
    // they came, so StoreIn writes the unturned picture.
    bitmap_ = std::move(turned);
    PlaceTurned();
}

void BmpRect::PlaceTurned() {
    // Width and height must be taken again: 400 by 300 becomes 300 by 400 after one quarter turn.
    SetPictureSize(bitmap_.width(), bitmap_.height());
    SetBaseSegment({0.0, 0.0}, {0.0, 10.0});
    PlaceByTwoPoints({0.0, 0.0}, {0.0, 10.0});
}

void BmpRect::Rotate90() { RotateQuarterTurns(1); }
void BmpRect::Rotate270() { RotateQuarterTurns(-1); }

// --- Shape operations ---

void BmpRect::DrawBitmapAt(Graphics* g, const std::array<PointD, 4>& corners) const {
    // Single precision, as the drawing layer's point type of the picture calls is.
    auto drawing = [](PointD p) {
        const PointD d = FlipY(p);
        return QPointF(static_cast<float>(d.x), static_cast<float>(d.y));
    };
    // Three corners fix the parallelogram, so corner 1 is not passed.
    g->DrawImage(bitmap_, {drawing(corners[3]), drawing(corners[2]), drawing(corners[0])});
}

void BmpRect::DrawCaption(Graphics* g) const {
    // With nodeSize 0.5 the size is 23, and the caption starts 1.3 * 23 = 29.9 from the corner in
    // y.
    const double size = Frame().Data().nodeSize * kCaptionSizePerNodeSize;
    const Font font("Times New Roman", size, FontStyle::Regular);
    // Corner 0 as stored, y not negated: for a photograph at the origin the caption sits
    // inside the picture along its lower edge.
    const QPointF origin(corners_[0].x + 4.0, corners_[0].y - 1.3 * size);
    g->DrawString(QString::fromStdString(caption_), font, Brush(QColor::fromRgba(kCaptionColour)), origin);
}

void BmpRect::Draw(Graphics* g, ViewPort* vp) {
    if (!IsLoaded()) return;
    g->SetTransform(vp->GetMatrix());
    DrawBitmapAt(g, corners_);
    if (captionShown_) DrawCaption(g);
}

std::array<PointD, 4> BmpRect::CornersByTwoPoints(PointD p1, PointD p2) const {
    return PictureCornersByTwoPoints(p1, p2, baseStart_, baseEnd_, width_, height_);
}

void BmpRect::DrawBitmapOn(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& corners) const {
    // Uses the given corners and leaves corners_ alone, so the picture can be shown elsewhere
    // without being placed there.
    g->SetTransform(vp->GetMatrix());
    DrawBitmapAt(g, corners);
}

std::vector<PointD> BmpRect::GetPoints() const {
    if (!IsLoaded()) return {};
    return std::vector<PointD>(corners_.begin(), corners_.end());
}

XmlDoc::Position BmpRect::WriteXml(XmlDoc& doc) {
    XmlDoc::Position end = doc.AddChild(doc.RootEnd(), "Object");
    doc.AddAttr(end, "type", "BmpRect");
    XmlAddString(doc, end, "name", pictureKey_);
    XmlAddValue<int>(doc, end, "orientNumber", orientNumber);
    // The two placing points are written, not the corners; PlaceByTwoPoints can compute those
    // again once size and base segment are set.
    WritePointD(doc, doc.AddChild(end, "vecBeg"), place1_);
    WritePointD(doc, doc.AddChild(end, "vecEnd"), place2_);
    return end;
}

void BmpRect::StoreIn(StgFile& file) const {
    const std::string key = GetPictureKey();
    // A picture loaded by path is copied from that path, so the file must still be there when
    // storing. Otherwise the held bytes are written, and having none is an error.
    if (IsFromFile()) {
        file.CopyFileToStream(GetFilePath(), key);
        return;
    }
    if (!GetPictureStream()) throw Err("Failed CreateStream");
    file.CopyBytesToStream(*GetPictureStream(), key);
}
