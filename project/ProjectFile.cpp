#include "project/ProjectFile.h"

#include "drawing/fragments/CarFrag.h"
#include "model/frame/FrameState.h"
#include "model/manag/ManagList.h"
#include "model/manag/ManagPlan.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureKey.h"
#include "model/settings/CommonData.h"
#include "model/xml/StgFile.h"
#include "model/xml/XmlValue.h"
#include "platform/Err.h"
#include "platform/ErrDetailLog.h"
#include "platform/host/HostServices.h"
#include "platform/storage/StreamName.h"
#include "project/PlanXml.h"

namespace {

// Two pictures show the same image when they hold the same encoded bytes.
bool SameImage(const BmpRect& a, const BmpRect& b) {
    const PictureBytes& x = a.GetPictureStream();
    const PictureBytes& y = b.GetPictureStream();
    if (x && y) return x == y || *x == *y;
    return a.IsFromFile() && b.IsFromFile() && a.GetFilePath() == b.GetFilePath();
}

// A picture is stored with the encoded bytes it holds: for a picture loaded from a file,
// those read at loading, so a file moved or edited since changes nothing. A picture
// loaded from a file without keeping them stores that file; one with neither cannot be
// stored.
void StorePicture(StgFile& stg, const BmpRect& picture) {
    if (picture.GetPictureStream()) {
        stg.CopyBytesToStream(*picture.GetPictureStream(), picture.GetPictureKey());
        return;
    }
    if (!picture.IsFromFile()) throw Err("Failed CreateStream");
    stg.CopyFileToStream(picture.GetFilePath(), picture.GetPictureKey());
}

}  // namespace

std::string PhotoXmlText(Manag& photo) {
    XmlDoc& doc = photo.xml;
    doc.Clear();
    XmlDoc::Position root = doc.AddRoot("name");
    XmlDoc::Position header = doc.AddChild(root, "BmpRect");
    XmlAddString(doc, header, "name", photo.picture->GetPictureKey());
    XmlAddString(doc, header, "filePath", photo.picture->GetFilePath());
    XmlAddString(doc, header, "titleName", photo.picture->GetTitle());
    XmlAddValue<bool>(doc, header, "bOrientChange", photo.bOrientChange);
    XmlAddValue<int>(doc, header, "orientNumber", photo.orientNumber);
    XmlAddValue<int>(doc, header, "rotCount", photo.rotCount);
    for (Shape* shape : photo.list1) shape->WriteXml(doc);
    return doc.ToString();
}

void SettlePictureKeys(const std::vector<BmpRect*>& pictures) {
    std::vector<const BmpRect*> settled;
    for (BmpRect* picture : pictures) {
        auto sameKeyOtherImage = [&](const std::string& key) {
            for (const BmpRect* other : settled)
                if (SameStreamName(other->GetPictureKey(), key) && !SameImage(*other, *picture)) return true;
            return false;
        };
        if (sameKeyOtherImage(picture->GetPictureKey()))
            picture->SetPictureKey(UniquePictureKey(picture->GetPictureKey(), sameKeyOtherImage));
        settled.push_back(picture);
    }
}

bool SaveProject(CommonData& data, ProjectContent& content, const std::string& path) {
    ManagList& photos = *content.photos;
    HostServices& host = Host();
    std::unique_ptr<ProgressWindow> window = Frame().BeginSaveProgress(static_cast<int>(photos.Count()) + 1);
    host.PumpMessages();
    StgFile stg;
    try {
        std::vector<Manag*> withImage;
        std::vector<BmpRect*> pictures;
        for (auto& m : photos.photos) {
            if (!m->picture->IsLoaded()) continue;
            withImage.push_back(m.get());
            pictures.push_back(m->picture.get());
        }
        pictures.insert(pictures.end(), content.planPictures.begin(), content.planPictures.end());
        SettlePictureKeys(pictures);

        stg.Create(path);
        stg.WriteStream(data.WriteXml(StoredPhotoSetOf(photos, content.subPlans)), "commonData");
        // Without plans the stream still holds the plans document, as every file the
        // program writes: an empty stream reads as a plan lost.
        stg.WriteStream(content.plansXml ? content.plansXml() : SavePlansXml(PlanSet{}), "Plan");
        stg.WriteTextStream(data.notes, "info");
        int n = 1;
        for (Manag* m : withImage) {
            stg.WriteStream(PhotoXmlText(*m), "xml" + ToStr<int>(n));
            StorePicture(stg, *m->picture);
            window->Step(n - 1);
            ++n;
        }
        for (const BmpRect* picture : content.planPictures) StorePicture(stg, *picture);
        content.writtenStreams = stg.WrittenNames();
        stg.Commit();
    } catch (const Err& e) {
        stg.Close();
        window.reset();
        host.MessageBox(LogDetailAndGetMessage(e), "ZKV", MsgButtons::Ok);
        return false;
    }
    stg.Close();
    window.reset();
    data.filePath = path;
    // The file now holds the project as it is in memory.
    data.openedPartly = false;
    return true;
}

namespace {

// The file names each photograph by its position among those with a measuring object
// (the reader translates these through its own sort). After a merge, until the next full
// fit, the merged photographs still carry the numbers of their own set: the numbers, the
// plan nodes' pages and the stations are brought in line first, or the merged plan's
// dimensions would bind to other photographs' nodes when the file is read.
void NumberByPosition(ProjectScene& scene) {
    ManagList& photos = scene.photos;
    bool stale = false;
    for (auto& m : photos.photos)
        if (m->FindOrientir() && m->photoNumber != photos.PhotoNumberOf(m.get())) stale = true;
    if (!stale) return;
    for (auto& m : photos.photos)
        if (m->FindOrientir()) m->photoNumber = photos.PhotoNumberOf(m.get());
    for (std::size_t n = 1; n < scene.plans.size(); ++n)
        if (ManagPlan* plan = scene.plans[n]) plan->RelabelNodes(photos);
    for (auto& m : photos.photos) {
        const int n = m->orientNumber;
        if (m->FindOrientir() && n >= 1 && n < static_cast<int>(scene.plans.size()) && scene.plans[n])
            scene.plans[n]->NumberCameraPoint(*m);
    }
}

}  // namespace

bool SaveProject(ProjectScene& scene, const std::string& path, const std::vector<const Manag*>& subPlans) {
    NumberByPosition(scene);
    ProjectContent content;
    content.photos = &scene.photos;
    content.subPlans = subPlans;
    content.plansXml = [&scene] { return SavePlansXml(scene.plans); };
    for (ManagPlan* plan : scene.plans) {
        if (!plan) continue;
        for (Shape* shape : plan->list2) {
            // A fragment without an image has no bytes to store; its element still names it.
            auto keep = [&content](BmpRect* picture) {
                if (picture && (picture->IsFromFile() || picture->GetPictureStream())) content.planPictures.push_back(picture);
            };
            keep(dynamic_cast<BmpRect*>(shape));
            // A vehicle's three pieces are stored as pictures of their own.
            if (auto* car = dynamic_cast<CarFrag*>(shape))
                for (BmpRectFrag* piece : car->Pieces()) keep(piece);
        }
    }
    return SaveProject(scene.data, content, path);
}
