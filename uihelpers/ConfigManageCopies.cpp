// Copy operations of the two managers that keep nothing of their own.
#include "QZUserManage.h"
#include "pdmfc/ConfigManage.h"

CQZPDMConfigManage::CQZPDMConfigManage(const CQZPDMConfigManage&) = default;

CQZPDMConfigManage& CQZPDMConfigManage::operator=(const CQZPDMConfigManage&)
{
    return *this;
}

CUserManage::CUserManage(const CUserManage&) = default;

CUserManage& CUserManage::operator=(const CUserManage&)
{
    return *this;
}
