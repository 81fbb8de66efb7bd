#pragma once
// The phonebook page ("card"): the contacts of "pb.dat", with search, sort, a short and a full
// column layout, the contact dialog, synchronisation with the phone and CSV import and export.
#include <memory>
#include <string>

#include "contacts/SyncListPage.h"
#include "contacts/VCard.h"

class CCardPage : public CSyncListPage {
public:
    CCardPage();  // sorted by name; publishes its items as g_phonebook
    ~CCardPage() override;

    int HandleLink(const std::string& params, const FormData& form) override;                        // 2
    void GetValue(int group, int item, Variant& result) override;                                    // 3
    const char* GetKey() const override { return "card"; }                                           // 9
    int ComesBefore(int i, int j) override;                                                          // 11
    int IsListed(int i) override;                                                                    // 17
    void GetFieldText(const CVObject& object, int field, bool escape, std::string& text) override;   // 19
    void GetCellText(int row, int column, std::string& text) override;                               // 20
    int GetFieldCount() override;                                                                    // 22
    std::string GetFieldLabel(int i) override;                                                       // 23
    std::unique_ptr<CVObject> EditObject(const CVObject* object) override;                           // 24
    bool OpenStore(CRecordFile& file, bool mirror, bool readOnly) override;                          // 25
    std::string GetKindName() override;                                                              // 33
    std::unique_ptr<CVObject> NewObject() override;                                                  // 34
    int GetStoreIndex() override;                                                                    // 35
    bool IsCellMarkup(int column) override;

    // Page tasks of the import and export commands (CardPageCsv.cpp).
    int ImportCsv();
    int ExportCsv();

    CVCard* Card(size_t i) const { return static_cast<CVCard*>(m_items[i]); }

    int m_collapsed = 1;
    std::string m_search;

private:
    int Search(const FormData& form);
};
