#pragma once
// The phonebook page ("card"): the contacts of "pb.dat", with search, sort, a short and a full
// column layout, the contact dialog, synchronisation with the phone and CSV import and export.
#include <memory>
#include <string>

#include "contacts/SyncListPage.h"
#include "contacts/VCard.h"

class CPhonebook;

class CCardPage : public CSyncListPage {
public:
    // Sorted by name; publishes its items in the phonebook for the other pages.
    CCardPage(CPhoneSession& session, CPhonebook& phonebook);
    ~CCardPage() override;

    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    const char* GetKey() const override { return "card"; }
    int ComesBefore(int i, int j) override;
    int IsListed(int i) override;
    void GetFieldText(const CVObject& object, int field, bool escape, std::string& text) override;
    void GetCellText(int row, int column, std::string& text) override;
    int GetFieldCount() override;
    std::string GetFieldLabel(int i) override;
    std::unique_ptr<CVObject> EditObject(const CVObject* object) override;
    std::string GetKindName() override;
    SyncStoreKind StoreKind() override;
    bool IsCellMarkup(int column) override;

    // Page tasks of the import and export commands (CardPageCsv.cpp).
    int ImportCsv();
    int ExportCsv();

    CVCard* Card(size_t i) const { return static_cast<CVCard*>(Item(i)); }

    int m_collapsed = 1;
    std::string m_search;

private:
    CPhonebook& m_phonebook;
};
