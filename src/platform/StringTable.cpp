/*
 * Serves the interface texts by id: LoadString looks first in a replacement map that
 * ReplaceStrings installs from a language file, then in the built-in German table, and returns a
 * shared empty string for an unknown id. The replacement map is swapped whole, so any id the
 * language file lacks falls back to German. FormatMessage is applied afterwards to a returned
 * text, filling its sequential (%d, %s) or numbered (%1..%9) places with strings the caller has
 * already formatted.
 */
#include "platform/StringTable.h"

namespace quorvane {

namespace {

// The built-in texts by StringId, the same map BuiltInStrings hands out; its texts mix sequential
// and numbered places.
const std::map<int, std::string> kGerman = {
    {kStrAboutMenu, "Inf&o über Quorvane..."},
    {kStrLoadFailed,
     "Die Datei konnte nicht geladen werden,\nweil sie keine Daten enthält oder\nein unbekanntes Format besitzt."},
    {kStrCaptionError, "Fehler"},
    {kStrIrcSendFailed,
     "Senden an IRC ist fehlgeschlagen.\nWeeChat läuft evtl. nicht, oder die FIFO-Erweiterung ist nicht aktiv."},
    {kStrUrlInvalid, "URL ist fehlerhaft."},
    {kStrPortOutOfRange, "Port liegt nicht im gültigen Bereich."},
    {kStrCaptionWarning, "Achtung"},
    {kStrLinkCorrected,
     "Beim Verlinken der Clone-ROMs mit den Parent-\nROMs wurden Fehler festgestellt und korrigiert."},
    {kStrSetsRemoved, "Es wurden %d Spiele und %d ROMs entfernt."},
    {kStrCaptionInfo, "Info"},
    {kStrListEmpty, "Die aktuelle Liste ist leer."},
    {kStrSetsAdded, "Es wurden %d Spiele und %d ROMs hinzugefügt."},
    {kStrLoadFilter,
     "Unterstützte Dateitypen|*.dat; *.log; *.txt;*.crc,*.exe; *.xml|ClrMamePro/RomCenter DATs|*.dat|ClrMamePro "
     "LOGs|*.log|GoodTools Have/Miss/Log TXTs|*.txt|MESS CRCs|*.crc|Ausführbare Dateien|*.exe|XML-DATs|*.xml|Alle "
     "Dateien|*.*|"},
    {kStrLoadTitle, "Laden"},
    {kStrSaveFilter,
     "Unterstützte Dateitypen|*.dat; *.bat; *.txt; *.htm; *.xml|ClrMamePro/RomCenter "
     "DATs|*.dat|Batch-Dateien|*.bat|Get-Listen|*.txt|Link-Listen|*.htm|XML-DATs|*.xml|Alle Dateien|*.*|"},
    {kStrSaveTitle, "Speichern"},
    {kStrSaveFailed, "Die Datei konnte nicht gespeichert werden."},
    {kStrRemoveTitle, "Entfernen durch Vergleich mit"},
    {kStrMergeTitle, "Mischen mit"},
    {kStrStatusLoading, "Daten werden geladen..."},
    {kStrStatusLinking, "Clones/Parents werden verbunden..."},
    {kStrStatusSaving, "Daten werden gespeichert..."},
    {kStrStatusComparing, "Daten werden verglichen..."},
    {kStrDuplicatesFolded, "Es wurden doppelte Einträge gefunden und\nzu jeweils einem Eintrag zusammengefasst."},
    {kStrCaptionStatus, "Status"},
    {kStrCancelled, "Vorgang wurde abgebrochen."},
    {kStrStatusCopying, "Daten werden kopiert..."},
    {kStrStatusCleaning, "Bereinigen..."},
    {kStrStatusIndexing, "Indexe erstellen..."},
    {kStrStatusRemoving, "Entfernen..."},
    {kStrFilterInvalid, "Filtertext ist ungültig."},
    {kStrRegistryCleared, "Es wurden alle Registry-Einträge entfernt.\nQuorvane wird jetzt beendet."},
    {kStrMultiErrors,
     "Beim Verarbeiten einer oder mehrerer der ausgewählten\n Dateien traten Fehler auf. Eventuell sind diese "
     "Dateien\n beschädigt oder besitzen ein unbekanntes Format."},
    {kStrStatusExtracting, "Daten werden extrahiert..."},
    {kStrMultiAllEmpty,
     "Alle ausgewählten Dateien enthalten keine Informationen.\nEs wurden keine neuen Dateien erstellt."},
    {kStrMultiSomeEmpty, "Eine oder mehrere der ausgewählten Dateien\nenthalten keine Informationen."},
    {kStrStatusCreating, "Dateien werden erstellt..."},
    {kStrStatusJoining, "Dateien werden zusammengeführt..."},
    {kStrZipErrors,
     "Beim Scannen der gepackten Dateien traten Fehler auf.\nEine oder mehrere ZIP-Dateien ließen sich nicht "
     "entpacken.\nDiese Dateien wurden ignoriert oder es wurde keine\nMD5 für sie berechnet."},
    {kStrGoodToolsCrcWarning,
     "Zur Berechnung der CRCs aus den GoodTools wurden ROMs ohne Header verwendet. Evtl. wurden vor der "
     "Berechnung zusätzlich bestimmte Zeichen angehängt um die Dateigröße an eine Zweierpotenz anzupassen. Dies "
     "bedeutet, daß u.U. korrekte ROMs beim Scannen mit einem ROM-Manager nicht erkannt werden."},
    {kStrRomCenterFieldsChanged,
     "In %d Feldern standen Zeichen, die eine RomCenter-DAT nicht enthalten kann\n(Trennzeichen ¬ oder "
     "Zeilenumbruch). Sie wurden durch \"?\" ersetzt."},
    {kStrGoodToolsOptionMissing,
     "Für GoodTools-Programme ist keine Option eingestellt, mit der sie ihre CRC-Datenbank ausgeben\n"
     "(Einstellung \"GoodToolsOption\")."},
    {kStrSettingsDamaged, "Die Einstellungsdatei %s ist beschädigt. Es gelten die Standardwerte."},
    {kStrSettingsUnreadable, "Die Einstellungsdatei %s kann nicht gelesen werden. Es gelten die Standardwerte."},
    {kStrSettingsNotSaved,
     "Die Einstellungen konnten nicht in %s gespeichert werden.\nSie gelten nur, bis Quorvane beendet wird."},
    {kStrConfirmRemoveAll,
     "Sollen wirklich alle Einträge von Quorvane entfernt werden?\nQuorvane wird danach beendet."},
    {kStrChooseFolder, "Ordner wählen"},
    {kStrAppTitle, "Quorvane"},
    {kStrIntegerRange, "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein."},
    {kStrFileNotFound, "%1 wurde nicht gefunden."},
    {kStrAccessDenied, "Zugriff auf %1 wurde verwehrt."},
    {kStrFileError, "Beim Zugriff auf %1 ist ein Fehler aufgetreten: %2"},
};

// Texts of the active language file; empty while German is in use.
std::map<int, std::string>& ReplacedTexts() {
  // A function-local static, built on the first call, so it exists whenever LoadString or
  // ReplaceStrings first runs.
  static std::map<int, std::string> texts;
  return texts;
}

}  // namespace

// A reference into kGerman or kEmpty lasts for the program's life, but one into the replacement
// map only until the next ReplaceStrings assigns a new map.
const std::string& LoadString(int id) {
  const auto& replaced = ReplacedTexts();
  if (const auto it = replaced.find(id); it != replaced.end()) return it->second;
  if (const auto it = kGerman.find(id); it != kGerman.end()) return it->second;
  // Static so that an unknown id can still be answered with a reference.
  static const std::string kEmpty;
  return kEmpty;
}

// Assigns the whole map rather than merging: ids absent from `texts` show German again, and an
// empty map removes every replacement.
void ReplaceStrings(std::map<int, std::string> texts) { ReplacedTexts() = std::move(texts); }

const std::map<int, std::string>& BuiltInStrings() { return kGerman; }

// Two counters apply: %d and %s take args in turn through `next`, while %N takes args[N-1] and
// leaves `next` alone, so "%s %1" with {"x", "y"} gives "x x". With {"3", "7"}, "Es wurden %d
// Spiele und %d ROMs entfernt." becomes "Es wurden 3 Spiele und 7 ROMs entfernt."
std::string FormatMessage(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' with no character after it is copied as it stands.
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char kind = text[i + 1];
    if (kind == '%') {
      out += '%';
      ++i;
    } else if (kind == 'd' || kind == 's') {
      // A missing argument yields nothing, but `next` still advances, so a later %d or %s keeps
      // its own slot instead of taking an earlier one's.
      if (next < args.size()) out += args[next];
      ++next;
      ++i;
    } else if (kind >= '1' && kind <= '9') {
      // Only one digit is read: "%12" gives args[0] followed by a literal '2', and %0 falls to the
      // branch below.
      const size_t index = static_cast<size_t>(kind - '1');
      if (index < args.size()) out += args[index];
      ++i;
    } else {
      // Any other character after '%' is not consumed; the loop copies it on the next pass, so
      // "%x" stays "%x" and "%0" stays "%0".
      out += '%';
    }
  }
  return out;
}

}  // namespace quorvane
