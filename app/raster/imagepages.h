#pragma once

class QImage;

/// Has the kernel provide every page of an image's pixels at once, before they are first
/// written, instead of one page fault for each page as a fill or a painter first reaches it.
/// Where the kernel cannot (Linux before 5.14), the pages come by faults as before.
void provideImagePages(QImage &image);
