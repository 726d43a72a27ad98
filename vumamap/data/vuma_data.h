// CVUMAData: the statistical data shown on a map: the variables with their names and
// decimals, the settings that the map data file declares, one CAreaData record per area,
// and the user's choice of what to show (variables and calculation).
#pragma once

#include <memory>
#include <utility>

#include "vumamap/data/area_data.h"
#include "vumamap/util/vuma_string.h"

class CSpecFile;
class CVUMAMap;

namespace vuma::data {
class RecordIndex;
}

class VUMAMAP_API CVUMAData : public CObject {
  VUMA_DECLARE_SERIAL(CVUMAData)

 public:
  // The deepest level of an area code that a map data file may use.
  static constexpr int kMaxDataLevels = 7;
  // The most variables a map data file may declare. Each variable costs a name, a decimals
  // entry and a value in every record, so the bound keeps a damaged Variables line from
  // making the reader allocate gigabytes; real files hold a few dozen.
  static constexpr int kMaxVariables = 10000;

  CVUMAData();
  ~CVUMAData() override;
  CVUMAData(const CVUMAData&) = delete;
  // Copies settings, variables, records and selection; not the data folder, the error text
  // or the format flag.
  void operator=(CVUMAData& src);

  // The first record, in list order, whose code equals `area`; null when none does. O(1) on
  // average through an index of the records, which follows the records added and the codes
  // changed (building it costs O(n) once, and again after a code changed).
  CAreaData* FindAreaData(const CAreaStruct& area);
  int AddAreaData(CAreaData& rec);
  CAreaData& GetAreaData(int i) { return m_aAreaData.GetAt(i); }
  int GetNumAreas() const { return m_aAreaData.GetSize(); }
  // The value position shown: the first variable, or the calculated slot when a second
  // variable is selected.
  int GetSelected() const;

  const CVUMAString& GetMapFile() const { return m_csMapFile; }
  void SetMapFile(CVUMAString s) { m_csMapFile = std::move(s); }
  const CVUMAString& GetLinkToFile() const { return m_csLinkToFile; }
  void SetLinkToFile(CVUMAString s) { m_csLinkToFile = std::move(s); }
  const CVUMAString& GetMapLabel() const { return m_csMapLabel; }
  void SetMapLabel(CVUMAString s) { m_csMapLabel = std::move(s); }
  const CVUMAString& GetNoValue() const { return m_csNoValue; }
  void SetNoValue(CVUMAString s) { m_csNoValue = std::move(s); }
  const CVUMAString& GetError() const { return m_csError; }
  void SetError(CVUMAString s) { m_csError = std::move(s); }
  wchar_t GetThousand() const { return m_cThousand; }
  void SetThousand(wchar_t c) { m_cThousand = c; }
  wchar_t GetDecimal() const { return m_cDecimal; }
  void SetDecimal(wchar_t c) { m_cDecimal = c; }
  int GetNumVars() const { return m_iNumVars; }
  void SetNumVars(int n) { m_iNumVars = n; }
  int GetNumDataLevels() const { return m_iNumDataLevels; }
  void SetNumDataLevels(int n) { m_iNumDataLevels = n; }
  int GetVar1Selected() const { return m_iVar1Selected; }
  void SetVar1Selected(int i) { m_iVar1Selected = i; }
  int GetVar2Selected() const { return m_iVar2Selected; }
  void SetVar2Selected(int i) { m_iVar2Selected = i; }
  int GetCalcSelected() const { return m_iCalcSelected; }
  void SetCalcSelected(int i) { m_iCalcSelected = i; }
  // Entries of the name and decimals lists; an index outside them raises
  // CInvalidArgException.
  CVUMAString GetVarName(int i) { return m_aVarNames.GetAt(i); }
  void SetVarName(int i, const CVUMAString& name) { m_aVarNames.SetAt(i, name); }
  int GetVarDecs(int i) const { return m_aVarDecs.GetAt(i); }
  void SetVarDecs(int i, int decimals) { m_aVarDecs.SetAt(i, decimals); }
  int GetNumVarEntries() const { return m_aVarNames.GetSize(); }
  // Sizes the name and decimals lists to n entries each (new ones empty and 0), as a host
  // that fills a data object without a file needs: the variables and the calculated slot.
  void SetNumVarEntries(int n) {
    m_aVarNames.SetSize(n);
    m_aVarDecs.SetSize(n);
  }

  const CVUMAString& GetDataDir() const { return m_csDataDir; }
  int IsTextMapUsed() const { return m_bTextMapUsed; }
  bool IsOldFormat() const { return m_bOldFormat; }

  // Reads a whole map data file. bLoadMap: load the map it names into m_pMap; bQuiet: show
  // no message box (the texts still go to GetError). 1 on success, 0 on failure.
  int Build(const CString& csFile, int bLoadMap, int bQuiet);
  // Reads the header (and the data section) from just after the "[MapDataFile]" heading.
  int Build(CSpecFile& spec, int bLoadMap, int bQuiet);
  // Reads the data section from just after the "[Data]" heading.
  int BuildData(CSpecFile& spec, int bQuiet);

  // Derives the selected calculation into every record's calculated slot.
  void PerformCalc();
  // Decimals for ratio results, from the values the map's legend has gathered.
  int CalcNumDecimals();

  // Set by the host before Build and PerformCalc. Without a map, Build reads the data alone:
  // no map is loaded and no area is matched or renamed.
  CVUMAMap* m_pMap;

 protected:
  CVUMAString m_csDataDir;
  CVUMAString m_csMapFile;
  CVUMAString m_csLinkToFile;
  int m_bTextMapUsed;
  int m_iNumVars;
  CArray<CVUMAString> m_aVarNames;
  CArray<int> m_aVarDecs;
  CVUMAString m_csMapLabel;
  CVUMAString m_csNoValue;
  wchar_t m_cThousand;
  wchar_t m_cDecimal;
  CVUMAString m_csError;
  int m_iNumDataLevels;
  CArray<CAreaData> m_aAreaData;
  int m_iVar1Selected;
  int m_iVar2Selected;
  int m_iCalcSelected;
  bool m_bOldFormat;

 private:
  std::unique_ptr<vuma::data::RecordIndex> m_pIndex;

  // Sets the error text to `text` and shows it with the box kind nType unless bQuiet;
  // returns the button pressed (IDOK when quiet).
  int ShowMessage(CVUMAString text, int bQuiet, UINT nType);
  // The same for the message `id` that ends the load: also recorded as its failure
  // (vuma::LastFailure), with the line it is about (0: none), quiet or not.
  int ShowFailure(UINT id, CVUMAString text, int bQuiet, UINT nType, int nLine = 0);
  // Refuses, with message 16016 naming the key, an area level count outside 1 to
  // kMaxDataLevels or a variable count outside 1 to kMaxVariables. 1 when both are usable.
  int CheckDataCounts(int bQuiet);
  // The MapFile line with the load-map flag set: finds the map beside the data file and
  // loads it into m_pMap. 0 when the load must stop.
  int LoadMap(CVUMAString csMapFile, int bQuiet);
};
