/*
 * Writes RGB pixels to a JPEG file through libjpeg, optionally reducing them first to one grey
 * byte per pixel. WriteJpegFile owns a heap JpegJob that holds the compressor, the open file and
 * the grey buffer. Compress makes the libjpeg calls; a libjpeg error longjmps back to its setjmp,
 * and the JpegJob destructor then releases whatever had been set up.
 */
#include "shell/JpegWriter.h"

#include "host/FileSystemPath.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {
// libjpeg's default handler calls exit(); this one jumps back into WriteJpegFile.
struct ErrorManager {
    // base must be the first member, because libjpeg keeps a pointer to base in info->err and
    // OnJpegError casts that pointer back to ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Installed as output_message so that libjpeg warnings print nothing.
void OnJpegMessage(j_common_ptr) {}

// Everything that must be undone whichever way compression ends. Kept outside the frame that calls
// setjmp, so the longjmp leaves no local of that frame with an indeterminate value.
struct JpegJob {
    jpeg_compress_struct info{};
    ErrorManager error{};
    FILE* file = nullptr;
    // Set only after jpeg_create_compress, so the destructor never destroys a compressor that was
    // not created.
    bool created = false;
    std::vector<uint8_t> grey;

    ~JpegJob()
    {
        // The compressor is destroyed before the file it writes to is closed.
        if (created) jpeg_destroy_compress(&info);
        if (file) std::fclose(file);
    }
};

// The compression itself; answers false when libjpeg reported an error.
bool Compress(JpegJob& job, const std::string& path, const uint8_t* rows, int width, int height, int components,
              int quality)
{
    // The handler is installed before jpeg_create_compress, so errors from creation also jump back
    // here.
    job.info.err = jpeg_std_error(&job.error.base);
    job.error.base.error_exit = OnJpegError;
    job.error.base.output_message = OnJpegMessage;
    // setjmp returns nonzero when OnJpegError jumps back. The false answer then returns to
    // WriteJpegFile, where the job's destructor cleans up.
    if (setjmp(job.error.jump)) return false;
    jpeg_create_compress(&job.info);
    job.created = true;
    job.file = std::fopen(FileSystemPath(path).c_str(), "wb");
    // When the file cannot be opened, created is already true, so the destructor still frees the
    // compressor.
    if (!job.file) return false;
    jpeg_stdio_dest(&job.info, job.file);
    job.info.image_width = static_cast<JDIMENSION>(width);
    job.info.image_height = static_cast<JDIMENSION>(height);
    job.info.input_components = components;
    // components is only ever 3 or 1, as WriteJpegFile chooses it.
    job.info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&job.info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&job.info, quality, TRUE);
    jpeg_start_compress(&job.info, TRUE);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
    while (job.info.next_scanline < job.info.image_height) {
        // next_scanline counts the rows already written. With width 100 in RGB the stride is 300,
        // so row 2 starts at byte 600. libjpeg's row type is non-const, but the rows are only
        // read.
        JSAMPROW row = const_cast<JSAMPROW>(rows + job.info.next_scanline * stride);
        jpeg_write_scanlines(&job.info, &row, 1);
    }
    jpeg_finish_compress(&job.info);
    return true;
}
} // namespace

bool WriteJpegFile(const std::string& path, const uint8_t* pixels, int width, int height, int colour, int quality)
{
    // Null pixels or a non-positive size fail before any file is opened.
    if (!pixels || width <= 0 || height <= 0) return false;
    auto job = std::make_unique<JpegJob>();
    const uint8_t* rows = pixels;
    if (!colour) {
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        try {
            job->grey.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = pixels + i * 3;
            // The weighted sum is truncated: pure red (255, 0, 0) gives 76.
            job->grey[i] = static_cast<uint8_t>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        }
        rows = job->grey.data();
    }
    // rows may point into job->grey, which stays alive until Compress returns.
    return Compress(*job, path, rows, width, height, colour ? 3 : 1, quality);
}
