// Loading photographs into the set: one chosen file or several read and decoded ahead on
// the decode pool, the messages a file that cannot be loaded gets, and what is loaded.
#include "model/manag/ManagList.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "model/frame/FrameState.h"
#include "model/manag/CommandFailure.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodeJobs.h"
#include "model/picture/PictureDecodePool.h"
#include "model/picture/PictureDecoder.h"
#include "model/system/SystemHelpers.h"
#include "model/xml/StgFileMessages.h"
#include "platform/host/HostServices.h"
#include "platform/host/RegularFile.h"

namespace {

// Loads a read and decoded photograph file into a manager's picture the way a chosen
// photograph is laid: by (0, 0), (0, 100), titled by its file name.
// The manager takes it into an empty picture; a failure part-way (memory for its path or
// title) frees the picture again, so the manager has the photograph whole or not at all.
bool LoadPhotoFile(Manag& m, const std::string& path, PictureFileDecode read) {
    try {
        if (!m.picture->LoadPhotoBitmap(path, std::move(read))) return false;
        m.picture->PlaceByTwoPoints({0.0, 0.0}, {0.0, 100.0});
        m.picture->SetCaption(FileNameFromPath(path));
    } catch (...) {
        m.picture->FreePicture();
        throw;
    }
    return true;
}

// For a path that names a folder, a FIFO, a socket or a device, or whose symbolic links
// run in a loop: the reason every route that opens a file gives for it; empty for any
// other path. The kind is asked of the opening itself, which never waits on such a file.
std::string UnopenableFileReason(const std::string& path) {
    const UniqueFd file(OpenRegularFileForReading(path));
    if (file.IsOpen()) return {};
    const int error = errno;
    if (error != EISDIR && error != EINVAL && error != ENXIO && error != ELOOP) return {};
    return OpenFailure(path, error, false, nullptr).Message();
}

}  // namespace

ManagList::PhotoLoad ManagList::LoadChosenPhoto(const std::string& path) {
    return LoadChosenPhoto(path, [&path] { return ReadAndDecodePictureFile(path); });
}

ManagList::PhotoLoad ManagList::LoadChosenPhoto(const std::string& path, const std::function<PictureFileDecode()>& read) {
    if (IsPhotoLoaded(path)) {
        Host().MessageBox(kAlreadyLoadedMessage + path);
        return PhotoLoad::AlreadyLoaded;
    }
    bool loaded = false;
    PhotoLoad where = PhotoLoad::Appended;
    bool fileRead = false;
    PictureRead how = PictureRead::Unreadable;
    // The file read and decoded, noting how before a manager takes it.
    auto noted = [&] {
        PictureFileDecode got = read();
        fileRead = got.bytes != nullptr;
        how = got.decoded.read;
        return got;
    };
    try {
        if (!LeftManag()->picture->IsLoaded()) {
            where = PhotoLoad::Left;
            loaded = LoadPhotoInView(ViewSide::Left, path, noted());
        } else if (!RightManag()->picture->IsLoaded()) {
            where = PhotoLoad::Right;
            loaded = LoadPhotoInView(ViewSide::Right, path, noted());
        } else {
            loaded = AddPhoto(path, noted());
        }
    } catch (const std::exception& error) {
        // A manager that took the photograph keeps it, and only its showing failed.
        if (IsPhotoLoaded(path)) {
            Host().MessageBox(kNotShownMessage + path + "\n" + CommandFailureReason(error));
            return where;
        }
        // Memory for the file or its bitmap could not be had, or the decoder failed: this
        // file is not loaded (the file is read and decoded before any manager takes it),
        // the photographs already loaded stay, and the other chosen files are tried.
        Host().MessageBox(kUnreadableMessage + path + "\n" + CommandFailureReason(error));
        return PhotoLoad::Unreadable;
    }
    if (loaded) {
        if (how == PictureRead::Partly) {
            const Manag* m = where == PhotoLoad::Left    ? LeftManag()
                             : where == PhotoLoad::Right ? RightManag()
                                                         : rightPos->get();
            Host().MessageBox(PartlyReadPhotoMessage(LoadedPhotoNumber(m)) + "\n" + path);
        }
        return where;
    }
    // A file that could be read says why its picture could not; one that is no regular
    // file, or a link loop, says so, as the other routes do.
    const std::string reason = fileRead ? PictureFailureReason(how) : UnopenableFileReason(path);
    Host().MessageBox(kUnreadableMessage + path + (reason.empty() ? std::string() : "\n" + reason));
    return PhotoLoad::Unreadable;
}

int ManagList::LoadedPhotoNumber(const Manag* m) const {
    int k = 0;
    for (const auto& p : photos) {
        if (!p->picture->IsLoaded()) continue;
        ++k;
        if (p.get() == m) return k;
    }
    return 0;
}

std::string PartlyReadPhotoMessage(int number) { return "Снимок " + std::to_string(number) + " прочитан не полностью."; }

void ManagList::LoadChosenPhotos(const std::vector<std::string>& paths, const std::function<void(PhotoLoad)>& done,
                                 int threads) {
    // Every file not loaded yet is read and decoded ahead on the pool; the files are then
    // placed one by one in the order chosen, waiting (with window messages pumped) for a
    // decode that is not through yet.
    PictureDecodePool pool(threads);
    std::vector<std::future<PictureFileDecode>> reads(paths.size());
    if (pool.Threads() > 1)
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (!IsPhotoLoaded(paths[i]))
                reads[i] = pool.Start([path = paths[i]] { return ReadAndDecodePictureFile(path); });
    const std::function<void()> pump = [] { Host().PumpMessages(); };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const PhotoLoad result = LoadChosenPhoto(paths[i], [&] {
            return reads[i].valid() ? AwaitDecode(reads[i], pump) : ReadAndDecodePictureFile(paths[i]);
        });
        if (done) done(result);
    }
}

bool ManagList::LoadPhotoInView(ViewSide side, const std::string& path) {
    return side != ViewSide::Plan && LoadPhotoInView(side, path, ReadAndDecodePictureFile(path));
}

bool ManagList::LoadPhotoInView(ViewSide side, const std::string& path, PictureFileDecode read) {
    Manag* m = side == ViewSide::Left ? LeftManag() : RightManag();
    if (side == ViewSide::Plan || !LoadPhotoFile(*m, path, std::move(read))) return false;
    if (views_) views_->ShowManag(side, m);
    Frame().RedrawView(side);
    return true;
}

bool ManagList::AddPhoto(const std::string& path) { return AddPhoto(path, ReadAndDecodePictureFile(path)); }

bool ManagList::AddPhoto(const std::string& path, PictureFileDecode read) {
    auto m = std::make_unique<Manag>();
    if (!LoadPhotoFile(*m, path, std::move(read))) return false;
    photos.push_back(std::move(m));
    rightPos = std::prev(photos.end());
    if (views_) views_->ShowManag(ViewSide::Right, rightPos->get());
    Frame().RedrawView(ViewSide::Right);
    UpdatePhotoNavButtons();
    return true;
}

bool ManagList::IsPhotoLoaded(const std::string& path) const {
    return std::any_of(photos.begin(), photos.end(), [&](const auto& p) {
        return p->picture->IsLoaded() && p->picture->GetFilePath() == path;
    });
}

bool ManagList::FirstPhotoSize(double* width, double* height) const {
    for (const auto& p : photos) {
        if (!p->picture->IsLoaded()) continue;
        if (width) *width = p->picture->GetBitmap().width();
        if (height) *height = p->picture->GetBitmap().height();
        return true;
    }
    return false;
}

std::vector<std::string> ManagList::PhotoPaths() const {
    std::vector<std::string> paths;
    for (const auto& p : photos)
        if (p->picture->IsLoaded()) paths.push_back(p->picture->GetFilePath());
    return paths;
}
