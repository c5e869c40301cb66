#include "app/raster/imagepages.h"

#include <QImage>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void provideImagePages(QImage &image)
{
#ifdef MADV_POPULATE_WRITE
    // Whole pages only, from the first that begins inside the pixels; the page under their
    // start, shared with the allocation's header, comes by its fault.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image.bits());
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = first + std::uintptr_t(image.sizeInBytes());
    // Advice: a kernel that refuses it leaves the pages to their faults, which give the same
    // pixels a little later, so its answer changes nothing here.
    if (end > begin)
        static_cast<void>(madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE));
#else
    static_cast<void>(image);
#endif
}
