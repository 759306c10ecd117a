/*
 * Chooses the Russian text for a failed save, open or stream read and returns it as a DetailedErr
 * for the caller to throw. A save failure is judged by the errno value together with what is on
 * the disk at the moment of the call, since one errno can have several causes. An open failure is
 * judged by the errno value, or by the damaged flag when that value is 0. All three functions
 * finish in WithDetail, which attaches the fixed text.
 */
#include "model/xml/StgFileMessages.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/host/DurableFile.h"

namespace {

std::string Quoted(const std::filesystem::path& path) { return "«" + path.string() + "»"; }

// A bare file name has no parent path, so "a.stg" yields «.», the current folder, instead of empty
// quotes.
std::string FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return Quoted(folder.empty() ? std::filesystem::path(".") : folder);
}

// The user reads the reason; the storage wrapper's own text, which names the step that
// failed, goes with it for whoever looks into the failure.
DetailedErr WithDetail(const std::string& reason, const char* detail) { return DetailedErr(reason, detail ? detail : ""); }

// What the file a save replaces is, when it exists.
enum class TargetKind { Missing, Regular, Other };

// stat follows symbolic links, so a link to a regular file counts as Regular. Any stat failure
// counts as Missing, including a folder that may not be searched.
TargetKind KindOf(const std::filesystem::path& file) {
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0) return TargetKind::Missing;
    return S_ISREG(info.st_mode) ? TargetKind::Regular : TargetKind::Other;
}

// Both endings start with a space because they are appended to a finished sentence.
constexpr const char* kUseAnotherName = " Сохраните файл под другим именем.";
constexpr const char* kUseAnotherDisk = " Сохраните файл на другой диск.";

}  // namespace

// The order of the tests matters: link loop, then a target that is not a regular file, then a
// read-only file, and only then the plain errno value. The first match wins, so a folder given as
// target is reported as such even when the error was EACCES.
DetailedErr SaveFailure(const std::filesystem::path& target, int systemError, const char* detail) {
    const std::filesystem::path file = ResolveWriteTarget(target);
    std::string reason;
    // An empty result for a non-empty target is treated as a link loop too, whatever the errno
    // value. Past this test `file` is empty only if `target` was.
    if (systemError == ELOOP || (file.empty() && !target.empty()))
        reason = "Символические ссылки пути " + Quoted(target) + " замыкаются в круг: файла, в который сохранять, нет." +
                 kUseAnotherName;
    else if (KindOf(file) == TargetKind::Other)
        reason = Quoted(target) + " — не обычный файл (папка, устройство или канал), сохранить в него нельзя." +
                 kUseAnotherName;
    else if ((systemError == EACCES || systemError == EPERM) && KindOf(file) == TargetKind::Regular && !MayReplace(file))
        reason = "Файл " + Quoted(target) + " доступен только для чтения, заменить его нельзя." + kUseAnotherName;
    else
        switch (systemError) {
            // Reached when the file is missing or may be replaced, so the refusal is put down to
            // the folder. It is the folder of the resolved file, which can differ from that of a
            // link given as target.
            case EACCES:
            case EPERM:
                reason = "Нет права записи в папку " + FolderOf(file) + ". Сохраните файл в другую папку.";
                break;
            case ENOENT:
            case ENOTDIR:
                reason = "Папка " + FolderOf(file.empty() ? target : file) + " не найдена. Сохраните файл в другую папку.";
                break;
            case ENOSPC:
            case EDQUOT:
                reason = "На диске не хватает места для файла. Освободите место на диске или сохраните файл на"
                         " другой диск.";
                break;
            case EFBIG:
                // The std::string is needed: two character pointers cannot be added with +.
                reason = std::string("Файл больше, чем система разрешает записать.") + kUseAnotherDisk;
                break;
            case EROFS:
                reason = std::string("Диск доступен только для чтения.") + kUseAnotherDisk;
                break;
            case ENAMETOOLONG:
                reason = "Слишком длинное имя файла. Сохраните файл под более коротким именем.";
                break;
            case EIO:
                reason = std::string("Ошибка записи на диск.") + kUseAnotherDisk;
                break;
            // Also takes 0, the value for an unknown reason.
            default:
                reason = "Не удалось сохранить файл " + Quoted(target) + ".";
                break;
        }
    // Failures part-way through writing: the user may fear for the file saved before. A
    // save replaces the file only once the new one is whole, so one that is there is as it was.
    const bool partWay = systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG || systemError == EIO;
    // Added only when there is an earlier file to worry about: ENOSPC over an existing regular
    // file gets the sentence, ENOSPC for a new name does not.
    if (partWay && KindOf(file) == TargetKind::Regular) reason += " Прежний файл не изменён.";
    return WithDetail(reason, detail);
}

DetailedErr OpenFailure(const std::filesystem::path& file, int systemError, bool damaged, const char* detail) {
    std::string reason;
    switch (systemError) {
        // The only case that reads `damaged`; with a real errno value the flag has no effect.
        case 0:
            reason = damaged ? "Файл " + Quoted(file) + " поврежден."
                             : "Файл " + Quoted(file) + " не является файлом этой программы.";
            break;
        case ENOENT:
        case ENOTDIR:
            reason = "Файл " + Quoted(file) + " не найден.";
            break;
        case EACCES:
        case EPERM:
            reason = "Нет права чтения файла " + Quoted(file) + ".";
            break;
        // Unlike a save, nothing is looked up on the disk here: these three values alone stand for
        // "not a regular file".
        case EISDIR:
        case EINVAL:
        case ENXIO:
            reason = Quoted(file) + " — не обычный файл (папка, устройство или канал), открыть его нельзя.";
            break;
        case ELOOP:
            reason = "Символические ссылки пути " + Quoted(file) + " замыкаются в круг.";
            break;
        default:
            reason = "Не удалось открыть файл " + Quoted(file) + ".";
            break;
    }
    return WithDetail(reason, detail);
}

// Both texts call the file damaged, because the stream was needed; `missing` only tells an absent
// stream from one that is present but unreadable.
DetailedErr StreamFailure(const std::string& stream, bool missing, const char* detail) {
    const std::string reason = missing ? "Файл поврежден: в нём нет потока «" + stream + "»."
                                       : "Файл поврежден: поток «" + stream + "» не читается.";
    return WithDetail(reason, detail);
}
