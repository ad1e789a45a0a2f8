/*
 * Translates an errno value into a fixed Chinese text with a single switch; it keeps no state and
 * does not read errno itself.
 */
#include "core/SystemErrorText.h"

#include <cerrno>

using namespace Qt::StringLiterals;

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return u"文件或文件夹不存在"_s;
    case EACCES:
        return u"权限不够"_s;
    case EPERM:
        return u"不允许此操作"_s;
    case EROFS:
        return u"文件系统只读"_s;
    case EISDIR:
        return u"这是文件夹，不是文件"_s;
    case ENOTDIR:
        return u"路径中有一段不是文件夹"_s;
    case EEXIST:
        return u"文件已存在"_s;
    case ENOSPC:
        return u"磁盘空间不足"_s;
    case EDQUOT:
        return u"超出磁盘配额"_s;
    case ENAMETOOLONG:
        return u"文件名太长"_s;
    case ELOOP:
        return u"符号链接层次太多"_s;
    // The limit of the process and that of the whole system share one wording.
    case EMFILE:
    case ENFILE:
        return u"打开的文件太多"_s;
    case EBUSY:
        return u"资源正忙"_s;
    case EIO:
        return u"输入输出错误"_s;
    case ENOMEM:
        return u"内存不足"_s;
    case EADDRINUSE:
        return u"地址已被占用"_s;
    case EINVAL:
        return u"参数无效"_s;
    // The number stays in the text so that the cause can still be looked up.
    default:
        return u"系统错误 %1"_s.arg(errorNumber);
    }
}
