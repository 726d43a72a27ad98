// CVUMAMap: the map document. It is the root of the area tree and adds what belongs to the
// map as a whole: level names, the longitude-and-latitude flag, the file it came from, the
// drawing state (draw root, draw level, zoom table), the title, and links to the data and
// legend that the host attaches. Its members are defined in document/, on the map file readers
// and writers (mapfiles/) and the view rules (view/); the value texts, the title and the map
// data file save in data/, the outline colour in legend/.
#pragma once

#include "vumamap/map/map_ob.h"
#include "vumamap/platform/file.h"

class CLegend;
class CVUMAData;

class VUMAMAP_API CVUMAMap : public CMapOb {
  VUMA_DECLARE_SERIAL(CVUMAMap)

 public:
  static constexpr int kMaxLevels = 8;

  CVUMAMap();
  ~CVUMAMap() override;

  // Loads the map from a compiled map file (a path ending in "mpc", any case) or a map file.
  // bLoadFloat: a compiled file's map coordinates too; bProgress: a map file's progress
  // dialog. 1 on success, 0 on failure (after the messages).
  int Build(const CString& csFile, int bLoadFloat, int bProgress);

  // Gives `rect` to every area without a polygon and warns once; 1 if there was one.
  int CheckForMissingPolygons(CRect& rect);
  // Writes the document as a map file; 1 on success, 0 after a message otherwise. A map that
  // holds drawing points without their map coordinates (loaded from a compiled map file
  // without the map pass) is refused, as SaveMpc refuses it: the file would lose its points.
  int SaveMap(const CVUMAString& csFile, CProgressDlg* pDlg);

  const CFileStatus& GetFileStatus() const { return m_fileStatus; }
  void SetFileStatus(const CFileStatus& status) { m_fileStatus = status; }
  // Leaves exactly one title line.
  void SetTitle(CVUMAString csTitle);
  const CArray<CVUMAString>& GetTitle() const { return m_aTitle; }
  // The drawing bound of the first area with that code, or the document's own.
  using CMapOb::GetBoundRect;
  const CRect& GetBoundRect(const CAreaStruct& area);

  int GetNumMapLevels() const { return m_iNumLevels; }
  // Held to the table: 0 to kMaxLevels.
  void SetNumMapLevels(int n) { m_iNumLevels = n < 0 ? 0 : (n > kMaxLevels ? kMaxLevels : n); }
  // Stores the name at entry GetNumMapLevels() and counts it; a ninth name is refused
  // (returns FALSE) because the table has eight entries.
  BOOL AddLevelName(const CVUMAString& csName);
  // Entry i of the level names; an index outside the table gives an empty name.
  const CVUMAString& GetLevelName(int i) const;
  // Sets entry i; an index outside the table changes nothing.
  void SetLevelName(int i, const CVUMAString& csName);
  // The name of calculation i (0 to 3); another index gives an empty name.
  const CVUMAString& GetCalcName(int i) const;

  CMapOb* GetDrawRoot() const { return m_pDrawRoot; }
  int GetDrawLevel() const { return m_iDrawLevel; }

  int IsLongLat() const { return m_bLongLat; }
  void SetLongLat(int bLongLat) { m_bLongLat = bLongLat; }
  int HasFloatCoords() const { return m_bFloatCoords; }
  int IsArchiveOK() const { return m_bArchiveOK; }
  int IsOldMpcFormat() const { return m_bOldMpcFormat; }
  int IsBuilt() const { return m_bBuilt; }
  void SetBuilt(int bBuilt) { m_bBuilt = bBuilt; }
  const CRectF& GetMapRectF() const { return m_rectMapF; }
  const CVUMAString& GetMapDataFile() const { return m_csMapDataFile; }
  const CVUMAString& GetMapFileBase() const { return m_csMapFileBase; }

  // Normalizes the whole tree in the draw root's frame, projecting a longitude-and-latitude map.
  using CMapOb::NormalizeCoords;
  void NormalizeCoords();
  // What every load does with the tree it read: parents and depths linked, the areas of
  // depth 1 marked for drawing. A host that builds a tree itself calls it as a load would.
  void LinkLoadedTree();

  // Drawing levels and zoom.
  void PrepareLevelDrawing(int level);
  void SetDrawLevel(int level) { m_iDrawLevel = level; }
  int ZoomTo(CMapOb* pArea);
  int ZoomOut();

  // The compiled map file: the whole document, with the map pass when bMapPass is non-zero.
  using CMapOb::Serialize;
  virtual void Serialize(CArchive& ar, int bMapPass);
  int SaveMpc(const CVUMAString& csFile);

  // The tree file.
  int WriteTreeFile(const CVUMAString& csFile, const CVUMAString& csBaseURL) const;
  void WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const;

  // The map data file of the attached data object.
  void SaveMdf(const CVUMAString& csFile);
  void SaveMdfSpec(CSpecFile& spec);

  // Texts for the viewer.
  CVUMAString GetDataStr(CMapOb* area);
  CVUMAString GenerateTitle();
  // An outline colour that stands out against the legend's palette.
  COLORREF GetOutlineColor(CLegend* legend);

  // Set by the host.
  int m_aiZoomLevel[kMaxLevels];
  CVUMAData* m_pMapData;
  CLegend* m_pLegend;

 protected:
  int m_bBuilt;
  int m_bArchiveOK;
  int m_bOldMpcFormat;
  int m_bFloatCoords;
  int m_bLongLat;
  int m_iNumLevels;
  CVUMAString m_aLevelNames[kMaxLevels];
  CArray<CVUMAString> m_aTitle;
  CRectF m_rectMapF;
  CVUMAString m_aCalcNames[4];
  CMapOb* m_pDrawRoot;
  int m_iDrawLevel;
  CVUMAString m_csMapDataFile;
  CVUMAString m_csMapFileBase;
  CFileStatus m_fileStatus;

 private:
  // Reads the "[Map]" section and everything after it.
  int Build(CSpecFile& spec, CProgressDlg* pDlg);
  // Reads the body of an "[AreaLevels]" section.
  void BuildAreaLevels(CSpecFile& spec);
  // The compiled map file path of Build.
  int BuildCompiled(const CString& csFile, int bLoadFloat);
  // Records the status of the file the map was loaded from.
  void RecordFileStatus(const CString& csFile);
};
