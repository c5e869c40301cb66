// Writes the window icon's images as C++ arrays of their pixels, for the program to hand Qt
// without decoding them at start:
//   iconpixels OUTPUT.cpp IMAGE.png...   (the images smallest first, each square)

#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: iconpixels OUTPUT.cpp IMAGE.png...\n", stderr);
        return 2;
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&output);
    out << "// Made by iconpixels from the committed icon images.\n"
           "#include \"app/iconimage.h\"\n\nnamespace {\n";
    QList<int> sizes;
    for (int i = 2; i < argc; ++i) {
        // The format of Qt's pixmaps with alpha, converted by Qt as it converts them at run time:
        // the window's pixmaps then use these pixels where they lie, where a conversion at
        // start would hold a copy of them, and the window gets the same pixels.
        const QImage image = QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "iconpixels: %s is not a square image\n", argv[i]);
            return 1;
        }
        sizes.append(image.width());
        out << "\nconst quint32 pixels" << image.width() << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            out << "\n   ";
            for (int x = 0; x < image.width(); ++x)
                out << " 0x" << QString::number(line[x], 16).rightJustified(8, u'0') << ',';
        }
        out << "\n};\n";
    }
    out << "\n}\n\nconst IconImage windowIconImages[] = {\n";
    for (int size : sizes)
        out << "    {" << size << ", pixels" << size << "},\n";
    out << "};\nconst std::size_t windowIconImageCount = " << sizes.size() << ";\n";
    out.flush();
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
