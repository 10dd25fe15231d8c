// Writes a Windows Installer package's summary information as Explorer and
// Windows Installer read it: its strings in the package's code page
// (Windows-1252, not the UTF-8 wixl leaves), that code page named, a Spanish
// product's template, and Spanish words of what the package is.
//   resumen PACKAGE.msi
#include <libmsi.h>

#include <cstdio>

namespace {

int fallo(GError* error, const char* que) {
    std::fprintf(stderr, "msi-resumen: %s: %s\n", que, error != nullptr ? error->message : "?");
    return 1;
}

// `utf8` in Windows-1252, as the bytes the summary stream keeps.
gboolean poner(LibmsiSummaryInfo* resumen, LibmsiProperty propiedad, const char* utf8,
               GError** error) {
    gchar* ansi = g_convert(utf8, -1, "WINDOWS-1252", "UTF-8", nullptr, nullptr, error);
    if (ansi == nullptr) {
        return FALSE;
    }
    const gboolean hecho = libmsi_summary_info_set_string(resumen, propiedad, ansi, error);
    g_free(ansi);
    return hecho;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: resumen PAQUETE.msi\n");
        return 2;
    }
    GError* error = nullptr;
    LibmsiDatabase* base = libmsi_database_new(argv[1], LIBMSI_DB_FLAGS_TRANSACT, nullptr, &error);
    if (base == nullptr) {
        return fallo(error, "open");
    }
    LibmsiSummaryInfo* resumen = libmsi_summary_info_new(base, 8, &error);
    if (resumen == nullptr) {
        return fallo(error, "summary");
    }
    // The subject wixl wrote (the product's description), as UTF-8.
    gchar* asunto =
        g_strdup(libmsi_summary_info_get_string(resumen, LIBMSI_PROPERTY_SUBJECT, nullptr));
    const gboolean hecho =
        libmsi_summary_info_set_int(resumen, LIBMSI_PROPERTY_CODEPAGE, 1252, &error) &&
        poner(resumen, LIBMSI_PROPERTY_TITLE, "Paquete de instalación", &error) &&
        poner(resumen, LIBMSI_PROPERTY_SUBJECT, asunto != nullptr ? asunto : "Tarvex", &error) &&
        poner(resumen, LIBMSI_PROPERTY_KEYWORDS, "Instalador, MSI, Tarvex", &error) &&
        poner(resumen, LIBMSI_PROPERTY_COMMENTS,
              "Este paquete instala Tarvex, que codifica y descodifica textos con una clave "
              "numérica.",
              &error) &&
        libmsi_summary_info_set_string(resumen, LIBMSI_PROPERTY_TEMPLATE, "x64;1034", &error) &&
        libmsi_summary_info_persist(resumen, &error) && libmsi_database_commit(base, &error);
    g_free(asunto);
    g_object_unref(resumen);
    g_object_unref(base);
    return hecho ? 0 : fallo(error, "write");
}
