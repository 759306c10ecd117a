#include "common/PictureRoutes.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/FakeHost.h"
#include "common/PictureFixtures.h"
#include "common/TempFolder.h"
#include "drawing/BmpRectFrag.h"
#include "model/manag/ManagList.h"
#include "model/picture/BmpRect.h"
#include "model/picture/PictureDecodeJobs.h"
#include "model/picture/PictureDecoder.h"
#include "model/settings/CommonData.h"
#include "platform/Err.h"
#include "project/ProjectFile.h"
#include "project/ProjectOpen.h"

void ExpectPartlyReadOnEveryRoute(const TempFolder& dir, const std::string& bytes, const std::string& name) {
    const DecodedPicture decoded = DecodePicture(bytes);
    ASSERT_EQ(decoded.read, PictureRead::Partly);
    const auto file = dir / (name + ".pic");
    WriteFileBytes(file, bytes);
    // A photograph the user loads.
    {
        FakeHost host;
        ManagList photos;
        EXPECT_EQ(photos.LoadChosenPhoto(file.string()), ManagList::PhotoLoad::Left);
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Снимок 1 прочитан не полностью.\n" + file.string()});
        ASSERT_TRUE(photos.LeftManag()->picture->IsPartlyRead());
        EXPECT_EQ(photos.LeftManag()->picture->GetBitmap(), decoded.bitmap);
    }
    // The second photograph of a project, saved and opened again.
    {
        const auto project = dir / (name + ".zkv"), first = dir / (name + "-first.png");
        ASSERT_TRUE(SavePicture(GradientBitmap(120, 90), first, "PNG"));
        {
            FakeHost saving;
            ManagList photos;
            ASSERT_TRUE(photos.At(0)->picture->LoadPhotoBitmap(first.string()));
            ASSERT_TRUE(photos.At(1)->picture->LoadPhotoBitmap(file.string()));
            CommonData data;
            ProjectContent content;
            content.photos = &photos;
            ASSERT_TRUE(SaveProject(data, content, project.string())) << saving.LastMessage();
        }
        FakeHost opening;
        CommonData data;
        ManagList photos;
        ProjectScene scene{data, photos};
        ASSERT_TRUE(OpenProject(scene, project.string()));
        ASSERT_EQ(photos.Count(), 2u);
        EXPECT_TRUE(photos.At(0)->picture->IsLoaded());
        EXPECT_EQ(opening.Messages(),
                  std::vector<std::string>{"Файл прочитан не полностью. Снимок 2 прочитан не полностью."});
        EXPECT_TRUE(photos.At(1)->picture->IsPartlyRead());
        EXPECT_EQ(photos.At(1)->picture->GetBitmap(), decoded.bitmap);
    }
    // A fragment's picture file, chosen in its creation sheet.
    {
        FakeHost host;
        host.openAnswers.push_back(file);
        BmpRectFrag frag;
        EXPECT_TRUE(frag.ChoosePictureFile());
        EXPECT_EQ(host.Messages(), std::vector<std::string>{"Рисунок прочитан не полностью.\n" + file.string()});
        EXPECT_TRUE(frag.IsPartlyRead());
        EXPECT_EQ(frag.GetBitmap(), decoded.bitmap);
    }
    // A fragment's stored picture.
    {
        BmpRectFrag frag;
        try {
            frag.LoadFromStream(CopyPictureBytes(bytes), name + ".pic*1", DimPoint::DimPointXY(0, 0),
                                DimPoint::DimPointXY(1, 0));
            EXPECT_TRUE(frag.IsPartlyRead());
            EXPECT_EQ(frag.GetBitmap(), decoded.bitmap);
        } catch (const Err& e) {
            ADD_FAILURE() << "the stored picture was refused: " << e.Message();
        }
    }
}
