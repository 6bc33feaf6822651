// A call as a 32-bit host built with Microsoft's compiler makes it: __cdecl, the arguments pushed,
// the stack aligned to 4 bytes only (8 off a 16-byte boundary at the call), and, on return, the
// registers the callee must keep and the stack pointer compared with what they were.
#include "CallLikeMsvc.h"

extern "C" uintptr_t CallLikeMsvcAsm(const void* pfn, const uintptr_t* pArgs, unsigned nArgs, unsigned* pFaults);

asm(R"(
    .text
    .globl _CallLikeMsvcAsm
_CallLikeMsvcAsm:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %ecx
    leal (,%ecx,4), %edx
    movl %esp, %eax
    subl $64, %eax
    subl %edx, %eax
    andl $-16, %eax
    addl $8, %eax
    addl %edx, %eax
    movl %eax, %esp
    movl 12(%ebp), %esi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  movl %esp, _g_nCallEsp
    movl %ebp, _g_nCallEbp
    movl 8(%ebp), %eax
    movl $0x0B0B0B0B, %ebx
    movl $0x05105105, %esi
    movl $0x0D10D10D, %edi
    movl $0x0EB0EB0E, %ebp
    call *%eax
    xorl %ecx, %ecx
    cmpl $0x0B0B0B0B, %ebx
    je 3f
    orl $1, %ecx
3:  cmpl $0x05105105, %esi
    je 4f
    orl $2, %ecx
4:  cmpl $0x0D10D10D, %edi
    je 5f
    orl $4, %ecx
5:  cmpl $0x0EB0EB0E, %ebp
    je 6f
    orl $8, %ecx
6:  cmpl _g_nCallEsp, %esp
    je 7f
    orl $16, %ecx
7:  movl _g_nCallEbp, %ebp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    leal -12(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
    .bss
    .align 4
_g_nCallEsp:
    .space 4
_g_nCallEbp:
    .space 4
    .text
)");

uintptr_t CallLikeMsvc(const void* pfn, std::initializer_list<uintptr_t> args, unsigned& nFaults)
{
    return CallLikeMsvcAsm(pfn, args.begin(), static_cast<unsigned>(args.size()), &nFaults);
}
