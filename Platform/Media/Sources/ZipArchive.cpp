/*
 * Builds a ZIP archive through libzip and sends its bytes into a ReplacementFile, which is left
 * for the caller to commit. Adding an entry only queues it; closing the archive reads the source
 * files, compresses them and writes through serveFile, so the sources must stay in place until
 * then. One Archiving is the context of the file, progress and cancel callbacks, and its require
 * turns failures into Error.
 */
#include "ZipArchive.h"

#include "CallbackFile.h"
#include "Owned.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace lumagrid {

namespace {

/// What libzip's callbacks see.
struct Archiving {
    CallbackFile file;
    qint64 entryCount;
    const std::function<void(qint64)>& progress;
    const std::stop_token& stop;

    void require(bool success) const
    {
        // Asked first, even after a success, so that a failure kept by the file wins over the
        // general message.
        file.throwFailure();
        if (!success)
            throw Error("ZIP export failed.");
    }
};

/// Our file as an empty archive. Given a name instead, libzip would write a temporary file of its own.
zip_int64_t serveFile(void* context, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    CallbackFile& file = static_cast<Archiving*>(context)->file;
    switch (command) {
    case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_WRITE: return file.write(data, qint64(length));
    case ZIP_SOURCE_TELL_WRITE: return file.seek(0, SEEK_CUR);
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* target = static_cast<const zip_source_args_seek_t*>(data);
        return file.seek(target->offset, target->whence) < 0 ? -1 : 0;
    }
    case ZIP_SOURCE_ERROR: {
        const zip_error_t error{.zip_err = ZIP_ER_WRITE};
        return zip_error_to_data(&error, data, length);
    }
    // Opening, beginning and committing a write need no work, as the bytes go straight to the
    // file.
    default: return 0;
    }
}

bool isCompressedAlready(const QString& name)
{
    static const QStringList imageTypes{"png", "jpg", "jpeg", "webp"};
    return imageTypes.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

bool setMode(zip_t* archive, zip_int64_t index, zip_uint32_t mode)
{
    // The Unix mode sits in the upper 16 bits, so 0100644 becomes 0x81A40000. A negative index is
    // a failed addition, passed on as false.
    return index >= 0
        && zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16) == 0;
}

bool add(zip_t* archive, const ZipEntry& entry)
{
    if (entry.source.isEmpty())
        return setMode(archive, zip_dir_add(archive, entry.name.toUtf8(), ZIP_FL_ENC_UTF_8), S_IFDIR | 0755);

    zip_source_t* source = zip_source_file(archive, QFile::encodeName(entry.source), 0, -1);
    const zip_int64_t index = source ? zip_file_add(archive, entry.name.toUtf8(), source, ZIP_FL_ENC_UTF_8) : -1;
    // The archive takes over the source only when the addition succeeds.
    if (index < 0)
        zip_source_free(source);
    const int method = isCompressedAlready(entry.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    return setMode(archive, index, S_IFREG | 0644)
        && zip_set_file_compression(archive, zip_uint64_t(index), method, 0) == 0;
}

} // namespace

void writeZipArchive(ReplacementFile& file, const QList<ZipEntry>& entries, const std::function<void(qint64)>& progress,
                     const std::stop_token& stop)
{
    // Declared before the archive, so that it outlives the callbacks that hold its address.
    Archiving archiving{CallbackFile(file), entries.size(), progress, stop};
    Owned<zip_source_t, zip_source_free> target(zip_source_function_create(serveFile, &archiving, nullptr));
    Owned<zip_t, zip_discard> archive(zip_open_from_source(target.get(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
    archiving.require(bool(archive));
    // The open archive owns the source now; keeping it here too would free it twice.
    std::ignore = target.release();

    for (const ZipEntry& entry : entries)
        archiving.require(add(archive.get(), entry));
    const auto report = [](zip_t*, double fraction, void* context) {
        const auto& state = *static_cast<Archiving*>(context);
        // Rounds down: with 8 entries, a fraction of 0.3 gives 2.4 and reports 2.
        state.progress(qint64(fraction * double(state.entryCount)));
    };
    const auto isStopped = [](zip_t*, void* context) {
        // Anything but zero makes zip_close fail, so a stop reaches the caller as an Error.
        return int(static_cast<Archiving*>(context)->stop.stop_requested());
    };
    if (progress)
        zip_register_progress_callback_with_state(archive.get(), 0.001, report, nullptr, &archiving);
    zip_register_cancel_callback_with_state(archive.get(), isStopped, nullptr, &archiving);

    // Closing is what writes, and it frees the archive only when it succeeds.
    const bool written = zip_close(archive.get()) == 0;
    if (written)
        std::ignore = archive.release();
    archiving.require(written);
}

} // namespace lumagrid
