// BmpRect: a raster picture laid in the world by two points (a photograph of a photo
// manager, and the base of the picture fragments). Keeps the encoded file bytes unchanged
// for saving and the decoded bitmap for drawing. Owned by its manager or shape list.
#pragma once

#include <QImage>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/PointD.h"
#include "model/picture/CameraExif.h"
#include "model/picture/PictureDecodeJobs.h"
#include "model/shape/Shape.h"

class StgFile;

class BmpRect : public Shape {
public:
    BmpRect();
    // Shares the encoded bytes and the bitmap's pixels (copy on write); neither copy frees
    // what the other uses.
    BmpRect(const BmpRect& other);
    ~BmpRect() override;

    // --- Shape operations ---
    // The bitmap on its corners under the view's transform, and the caption when shown.
    void Draw(Graphics* g, ViewPort* vp) override;
    // The four corners (lower left, lower right, upper right, upper left) while loaded.
    std::vector<PointD> GetPoints() const override;
    // Element "Object" type "BmpRect": name, orientNumber, vecBeg, vecEnd.
    XmlDoc::Position WriteXml(XmlDoc& doc) override;
    ShapeKind Kind() const override { return ShapeKinds::BmpRect; }

    // --- loading ---
    // Reads a picture file once and decodes it; true when it holds a picture of non-zero
    // size, which is then laid by (0, 0), (0, 10), complete, flagged as loaded from the file,
    // keyed by the file's name and modification time, and keeps the bytes read as its
    // stream (a save stores those, whatever became of the file since). False leaves the
    // picture without a bitmap or stream.
    bool LoadPhotoBitmap(const std::string& path);
    // The same with the file already read and decoded (ReadAndDecodePictureFile, maybe on
    // another thread).
    bool LoadPhotoBitmap(const std::string& path, PictureFileDecode read);
    // Takes a copy of the stored bytes as the picture's stream and decodes them; lays the
    // picture by (0, 0), (0, 100), sets filePath, the caption from title and the key.
    // Throws Err (PictureLoadFailedMessage for the key) when the bytes hold no picture of
    // non-zero size.
    void LoadFromStream(std::string_view bytes, const std::string& key, const std::string& path,
                        const std::string& title);
    // The same with bytes already held by another picture (shared, not copied).
    void LoadFromStream(PictureBytes bytes, const std::string& key, const std::string& path,
                        const std::string& title);
    // LoadFromStream, then RotateQuarterTurns(quarterTurns), with the decoding (and the
    // turning, by TurnBitmapClockwise) already done elsewhere, maybe on another thread:
    // `decoded` is DecodePicture of the bytes turned by quarterTurns. Same result, same Err.
    void LoadDecoded(PictureBytes bytes, DecodedPicture decoded, int quarterTurns, const std::string& key,
                     const std::string& path, const std::string& title);
    // Drops the bitmap, its EXIF texts and the stream, empties filePath and the key, clears
    // the loaded-from-file flag. Title and caption stay.
    void FreePicture();

    // --- placement ---
    void SetBaseSegment(PointD start, PointD end);
    void SetPictureSize(double width, double height);
    void PlaceByTwoPoints(PointD p1, PointD p2);
    // The corners PlaceByTwoPoints(p1, p2) would give, the picture left where it is.
    std::array<PointD, 4> CornersByTwoPoints(PointD p1, PointD p2) const;
    // The bitmap (without caption) on those corners under the view's transform: a preview.
    void DrawBitmapOn(Graphics* g, ViewPort* vp, const std::array<PointD, 4>& corners) const;

    // --- caption and turns ---
    // Caption = title, make, model, date of the camera, joined by ", " (empty parts keep
    // their separators); the caption is then drawn.
    void SetCaption(const std::string& title);
    // Copies the camera texts the picture carries; absent ones leave their string as is.
    void ReadExifInfo(std::string& make, std::string& model, std::string& date) const;
    // Turns by 90 degrees clockwise on screen (Rotate270: counter-clockwise) and lays the
    // picture anew by (0, 0), (0, 10). The stored bytes stay unturned. Without a bitmap
    // nothing happens; when the turned copy finds no memory, std::bad_alloc is thrown and
    // the picture stays as it was.
    void Rotate90();
    void Rotate270();
    // n > 0: n clockwise quarter turns, n < 0: -n counter-clockwise ones; as Rotate90.
    void RotateQuarterTurns(int n);

    // --- state ---
    bool IsLoaded() const { return !bitmap_.isNull(); }
    // How the last load read the picture: Whole or Partly while loaded (Partly: damaged or
    // cut-short data, the pixels it lacked in one defined colour), else why it failed.
    PictureRead LastRead() const { return read_; }
    bool IsPartlyRead() const { return IsLoaded() && read_ == PictureRead::Partly; }
    bool HasPartlyReadPicture() const override { return IsPartlyRead(); }
    const QImage& GetBitmap() const { return bitmap_; }
    std::string GetPictureKey() const { return pictureKey_; }
    void SetPictureKey(const std::string& key) { pictureKey_ = key; }
    std::string GetFilePath() const { return filePath; }
    bool IsFromFile() const { return fromFile_; }
    // The encoded bytes to store under the key (for a picture loaded from a file, the
    // bytes read when it was loaded); null when the picture holds none.
    const PictureBytes& GetPictureStream() const { return stream_; }
    // The picture's stored form under its key: the file it was loaded from, or the encoded
    // bytes it holds; skipped when that name was written already. Err "Failed CreateStream"
    // for a picture holding neither.
    void StoreIn(StgFile& file) const;
    const std::string& GetTitle() const { return title_; }
    const std::string& GetCaption() const { return caption_; }
    bool IsCaptionShown() const { return captionShown_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    const std::array<PointD, 4>& Corners() const { return corners_; }
    PointD PlacementStart() const { return place1_; }
    PointD PlacementEnd() const { return place2_; }

protected:
    // Takes the bytes as the picture's stream and decodes them into the bitmap; true when
    // a picture of non-zero size came out (else the bitmap is null).
    bool DecodeStream(PictureBytes bytes);
    // Reads a file once, keeps its bytes as the stream and decodes them; true for a
    // non-zero size (else the bitmap is null and no stream is kept).
    bool DecodeFile(const std::string& path);
    // The same with the file read and decoded already.
    bool TakeDecodedFile(PictureFileDecode read);
    // Takes the bytes as the stream and the decoded bitmap and camera texts; true when a
    // picture of non-zero size came with them.
    bool TakeDecoded(PictureBytes bytes, DecodedPicture decoded);
    // Sizes and lays the bitmap by (0, 0), (0, 10) after a turn.
    void PlaceTurned();
    // Draws the bitmap onto corners laid as corners_ are: its upper left on corner 3, upper
    // right on corner 2, lower left on corner 0, each in drawing coordinates (y negated).
    void DrawBitmapAt(Graphics* g, const std::array<PointD, 4>& corners) const;
    void DrawCaption(Graphics* g) const;
    PointD place1_, place2_;
    PictureBytes stream_;
    std::string filePath;
    std::string title_;
    QImage bitmap_;
    CameraExif exif_;
    PictureRead read_ = PictureRead::Unreadable;
    bool fromFile_ = false;
    std::string pictureKey_;
    PointD baseStart_{0.0, 0.0};
    PointD baseEnd_{0.0, 10.0};
    std::array<PointD, 4> corners_{};
    bool captionShown_ = false;
    double width_ = 0.0;
    double height_ = 0.0;
    double baseLength_ = 10.0;
    std::string caption_;
};

// The message for a picture that could not be loaded from `name` (a file or a stored
// picture), with the reason: "Не удается загрузить рисунок", the name, the reason.
std::string PictureLoadFailedMessage(const std::string& name, PictureRead read);
// The message for a picture loaded from `name` of which only a part could be read.
std::string PicturePartlyReadMessage(const std::string& name);
